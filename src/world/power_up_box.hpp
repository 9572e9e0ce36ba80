// PowerUpBox: what the air box and the ground box share — the item drawn when the box starts,
// and the burst that throws it out when the hero opens the box with the right move.
#pragma once

#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/registry.hpp"

namespace zb {

class PowerUpBox : public Component {
  public:
    // Where the thrown item appears, ahead of the box.
    static constexpr float kItemAhead = 200;

    Prefab BoxExplode;  // "PrefabEffects/BoxExplode"
    bool BoxDestroyed = false;
    Ref<Object> Box;  // the box object, this trigger's parent
    std::vector<Prefab> Items;
    int rand = 0;  // index into Items of the item this box holds

    // The item templates a box may hold, in list order; the Messiah comes last and only when
    // it is allowed (story levels, or the endless mode with the Messiah-chance upgrade).
    static std::vector<std::string> ItemPaths(bool messiahAllowed);
    // Whether a touch opens the box: the box's own move must be under way, unless the hero
    // rides the Messiah, who opens any box he touches.
    static bool Opens(int playerMode, bool moveUnderWay) { return playerMode == 1 || moveUnderWay; }

    void onFirstFrame() override;
    void onOverlapBegin(Collider& other) override;

  protected:
    // The hero body's flag of the move this box needs.
    virtual bool moveUnderWay() const = 0;

  private:
    void open();
};

// The editor fields both boxes register under their own names.
template <class T>
void describePowerUpBox(FieldTable<T>& f) {
    f.template field<Prefab>("BoxExplode", &PowerUpBox::BoxExplode)
        .template field<bool>("BoxDestroyed", &PowerUpBox::BoxDestroyed)
        .template field<int>("rand", &PowerUpBox::rand);
}

}  // namespace zb
