/*
 * The first frame looks up the door and effect by object name and keeps them for the hero's entry.
 * Entry then runs in one call: door clip, sound change, hero switched off, effect shown and
 * played.
 */
#include "world/time_machine_door.hpp"

#include "data/game_settings.hpp"
#include "data/sound.hpp"
#include "level/player_controller.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/sprite_animator.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

void TimeMachineDoor::onFirstFrame() {
    Object* animator = engine().find("TimeMachineAnimator");
    // A missing object leaves a null reference here instead of stopping the lookup.
    Door = animator ? animator->component<Animator>() : nullptr;
    Effect = engine().find("TimeMachineEffect");
    EffectAnim = Effect ? Effect->component<SpriteAnimator>() : nullptr;
    // Only the renderer is disabled, so PlayerEntered can reveal the effect by enabling it again.
    if (Effect && Effect->component<SpriteRenderer>())
        Effect->component<SpriteRenderer>()->enabled = false;
}

void TimeMachineDoor::PlayerEntered() {
    Door->Play("TimemachineDoorClose");
    if (Sound::Instance) {
        // The settings object outlives scenes; checked all the same so that a scene without it
        // still loses its hero into the machine.
        if (GameSettings::Instance) GameSettings::Instance->StopLevelAudio();
        // Comes after the level audio is stopped, so that stop precedes the machine's own sound.
        Sound::Instance->PlayAudioTimeMachine();
    }
    PlayerController::Instance->object().setLive(false);
    if (auto* r = Effect->component<SpriteRenderer>()) r->enabled = true;
    EffectAnim->Play();
}

ZB_COMPONENT(TimeMachineDoor, f.field("Door", &TimeMachineDoor::Door)
                                  .field("Effect", &TimeMachineDoor::Effect)
                                  .field("EffectAnim", &TimeMachineDoor::EffectAnim))

}  // namespace zb
