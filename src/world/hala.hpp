// Hala: a challah pickup on the track; collected like a book, it counts a challah and gives
// points only when the Angel of Books takes it.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class Hala : public Component {
  public:
    Prefab HalaExplode;  // the challah's effect
    Prefab BookExplode;  // the sparkle shown where the hero took it
    float smoothTime = 0.4f;
    Vec3 velocity{};

    void onOverlapBegin(Collider& other) override;
    void GoToAngel();

  protected:
    // Taken by the hero.
    virtual void destroyHala();
    bool collected_ = false;  // see Book

  private:
    void destroyHalaAngel();
};

}  // namespace zb
