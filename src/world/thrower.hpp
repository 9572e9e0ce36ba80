// Thrower: what the two babushkas share. She looks out until the running hero is within her
// throw distance, then throws a set number of vegetables, each released by her throw clip and
// spaced by a pause after the previous throw. The variants differ only in their names.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/registry.hpp"
#include "platform/routine.hpp"

namespace zb {

class Animator;

struct ThrowerKind {
    const char* idleState;       // "BabushkaLookingKruv"
    const char* throwState;      // "BabushkaThrowKruv"
    const char* projectilePath;  // "PrefabEffects/Kruv"
};

class Thrower : public Component {
  public:
    // Where the vegetable leaves her hand, from her origin.
    static constexpr Vec2 kRelease{-90, 40};

    int babooshkaThrowNum = 3;
    float babooshkaThrowTime = 1;
    int throwDistance = 3000;
    Vec3 distnceToPlayer;
    Ref<Animator> anim;
    bool babooshkaAttack = false;
    int throwNum = 1;
    Prefab projectile;

    // Animation events: the release frame of the throw, and its end.
    void Release();
    void AttackCompleteDelegate();

    void onCreate() override;
    void onFrame() override;

  protected:
    explicit Thrower(const ThrowerKind& kind) : kind_(kind) {}

  private:
    Routine NextThrow();
    void play(const char* state);
    const ThrowerKind& kind_;
};

// The fields and events every thrower registers; `projectileField` is her template's name.
template <class T>
void DescribeThrower(FieldTable<T>& f, const char* projectileField, const char* releaseEvent,
                     void (T::*release)()) {
    f.field("babooshkaThrowNum", static_cast<int T::*>(&Thrower::babooshkaThrowNum))
        .field("babooshkaThrowTime", static_cast<float T::*>(&Thrower::babooshkaThrowTime))
        .field("throwDistance", static_cast<int T::*>(&Thrower::throwDistance))
        .field(projectileField, static_cast<Prefab T::*>(&Thrower::projectile))
        .message(releaseEvent, release)
        .message("AttackCompleteDelegate",
                 static_cast<void (T::*)()>(&Thrower::AttackCompleteDelegate));
}

}  // namespace zb
