/*
 * Switches the hero between running and riding, and launches the Hand of God and the Angel of
 * Books. The first frame loads the prefabs, finds the player object and saves the normal time
 * scales; BeginMessiahMode then replaces jump forces, speeds, music and figure, and
 * BeginPlayerMode puts them back. A separate blink loop colours the donkey's parts red and white
 * by restarting a short routine until it is told to stop. The mode methods need the first frame to
 * have run, since they read the player's position.
 */
#include "world/special_items.hpp"

#include <nlohmann/json.hpp>

#include "data/game_settings.hpp"
#include "data/sound.hpp"
#include "input/gui_buttons_slide.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/sprite_renderer.hpp"
#include "world/power_up_distance.hpp"

namespace zb {

namespace {

// Neither helper checks for null, so the mode methods may run only while both the controller and
// the body exist.
PlayerController& ctl() {
    return *PlayerController::Instance;
}
Player& body() {
    return *Player::Instance;
}

constexpr Color kBlinkRed{1, 0, 0, 1};

}  // namespace

void SpecialItems::onCreate() {
    Instance = this;
    // The same object is also published through the HeroPowerModes interface, so callers of either
    // name reach one shared state.
    HeroPowerModes::Instance = this;
}

void SpecialItems::findBlinkRenderers() {
    // A missing object or renderer gives null, which colourBlink skips, so the other parts still
    // blink. The paths repeat the figure's hierarchy and must change together with it.
    auto rendererAt = [this](const char* part) -> SpriteRenderer* {
        Object* o = engine().find(std::string("Player/Messiah/MessiahAnimation/") + part);
        return o ? o->component<SpriteRenderer>() : nullptr;
    };
    MessiahBlinkBody = rendererAt("Donky_body");
    MessiahBlinkHipFront1_1 = rendererAt("Donky_body/Donky_hip_front_front");
    MessiahBlinkHipFront1_2 = rendererAt("Donky_body/Donky_hip_front_front/Donky_leg_front_front");
    MessiahBlinkHipFront1_3 = rendererAt("Donky_body/Donky_hip_front_back");
    MessiahBlinkHipFront1_4 = rendererAt("Donky_body/Donky_hip_front_back/Donky_leg_front_back");
    MessiahBlinkHipBack2_1 = rendererAt("Donky_body/Donky_hip_back_front");
    MessiahBlinkHipBack2_2 = rendererAt("Donky_body/Donky_hip_back_front/Donky_leg_back_front");
    MessiahBlinkHipBack2_3 = rendererAt("Donky_body/Donky_hip_back_back");
    MessiahBlinkHipBack2_4 = rendererAt("Donky_body/Donky_hip_back_back/Donky_leg_back_back");
    MessiahBlinkBodyNeck = rendererAt("Donky_body/Donky_neck");
    MessiahBlinkBodyHead = rendererAt("Donky_body/Donky_neck/donky_head");
}

void SpecialItems::onFirstFrame() {
    MessiahMode = false;
    playerIsSlideCollectedMessiah = false;
    BlueExplode = resources::loadPrefab("PrefabEffects/MessiahEffect");
    HandOfGod = resources::loadPrefab("Collect/HandOfGod");
    AngelOfBooks = resources::loadPrefab("Collect/AngelOfBooks");
    PlayerObject = engine().find("Player");
    if (Player::Instance) {
        // Saved here and not when a ride begins, so a second star taken during a ride cannot store
        // the ride's speeds as the normal ones.
        OriginalRegularTimeScale = body().regularTimeScale;
        OriginalNewTimeScale = body().newTimeScale;
    }
}

Vec3 SpecialItems::playerPosition() const {
    // PlayerObject is filled in onFirstFrame and is used without a check.
    return PlayerObject->transform.position();
}

void SpecialItems::BeginMessiahMode() {
    playerIsSlideCollectedMessiah = false;
    // A star taken during a ride moves the start to the hero's current x, so the distance is
    // counted afresh.
    messiahStartDistance = playerPosition().x;
    // Overwriting the field is harmless when repeated: a story level returns the same value, and
    // the endless mode reads the table and ignores the old one.
    messiahEndDistance = power_up::MessiahDistance(messiahEndDistance);
    // A rider has neither slide nor punch, so both buttons stay off until BeginPlayerMode enables
    // them.
    if (GuiButtonsSlide::Instance) {
        GuiButtonsSlide::Instance->DisableSlide();
        GuiButtonsSlide::Instance->DisableHit();
    }
    // The normal forces remain in originalJumpForce and originalDoubleJumpForce, from which
    // BeginPlayerMode restores them.
    ctl().jumpForce = ctl().messiahJumpForce;
    ctl().doubleJumpForce = ctl().messiahDoubleJumpForce;
    if (Sound::Instance) {
        if (GameSettings::Instance) GameSettings::Instance->StartLevelAudio(2);
        Sound::Instance->PlayAudioMessiahMode();
    }
    const Vec3 p = playerPosition();
    if (BlueExplode)
        engine().spawn(BlueExplode, {p.x + 50, p.y, -70}, transform().rotation());
    ctl().PlayerMode = 1;
    ctl().SwitchBorvikToMessiah();
    // The running clock and the body's two stored scales are separate values, so all three are set
    // here and all three are put back at the end of the ride.
    time().timeScale = 1.2f;
    body().regularTimeScale = 1.2f;
    body().newTimeScale = 1.7f;
    MessiahMode = true;
}

void SpecialItems::BeginPlayerMode() {
    // Comes before the figure is switched, so the donkey is left white and not in the middle of a
    // red blink.
    MessiahStopBlink();
    if (GuiButtonsSlide::Instance) {
        GuiButtonsSlide::Instance->EnableSlide();
        GuiButtonsSlide::Instance->EnableHit();
    }
    // The clock returns to a fixed 1, while the body's scales return to the values saved on the
    // first frame.
    time().timeScale = 1;
    body().regularTimeScale = OriginalRegularTimeScale;
    body().newTimeScale = OriginalNewTimeScale;
    ctl().jumpForce = ctl().originalJumpForce;
    ctl().doubleJumpForce = ctl().originalDoubleJumpForce;
    if (Sound::Instance && GameSettings::Instance) GameSettings::Instance->StartLevelAudio(1);
    MessiahMode = false;
    if (BlueExplode) {
        // The template itself grows, so every later Messiah effect is large too.
        auto grown = std::make_shared<nlohmann::json>(*BlueExplode.tree);
        (*grown)["scale"] = {3, 3, 1};
        // Points this prefab at an edited copy, so any other holder of the old tree keeps its
        // original scale. The effect of the first ride's start is therefore the only one at the
        // loaded size.
        BlueExplode.tree = std::move(grown);
        const Vec3 p = playerPosition();
        engine().spawn(BlueExplode, {p.x, p.y, -10}, transform().rotation());
    }
    // The mode returns to 0 before the figure is switched back, and the run is started last, on
    // the restored hero.
    ctl().PlayerMode = 0;
    ctl().SwitchMessiahToBorvik();
    body().StartRunOnGround();
}

void SpecialItems::BeginHandOfGod() {
    // Invulnerability is set before the hand is spawned, 400 units behind the hero and 200 above
    // him.
    ctl().playerCantDie = true;
    const Vec3 p = playerPosition();
    if (HandOfGod) engine().spawn(HandOfGod, {p.x - 400, p.y + 200, -100});
}

void SpecialItems::BeginAngelOfBooks() {
    const Vec3 p = playerPosition();
    if (AngelOfBooks) engine().spawn(AngelOfBooks, {p.x - 400, p.y + 200, -50});
}

void SpecialItems::colourBlink(Color c) {
    for (const Ref<SpriteRenderer>* r :
         {&MessiahBlinkBody, &MessiahBlinkHipFront1_1, &MessiahBlinkHipFront1_2,
          &MessiahBlinkHipFront1_3, &MessiahBlinkHipFront1_4, &MessiahBlinkHipBack2_1,
          &MessiahBlinkHipBack2_2, &MessiahBlinkHipBack2_3, &MessiahBlinkHipBack2_4,
          &MessiahBlinkBodyNeck, &MessiahBlinkBodyHead})
        if (*r) (*r)->color = c;
}

// Sets the flag first, because MessiahStartBlink does nothing while it is false.
void SpecialItems::StartMessiahBlinkLoop() {
    continueBlink = true;
    MessiahStartBlink();
}

void SpecialItems::MessiahStartBlink() {
    // This is the loop's only exit: a routine still waiting when the blink is stopped wakes up,
    // returns here and starts no other.
    if (!continueBlink) return;
    colourBlink(toggleBlink ? Color::white() : kBlinkRed);
    // The colour changes every 0.4 seconds of waiting, so a full red and white cycle takes two
    // waits, 0.8 seconds.
    toggleBlink = !toggleBlink;
    startRoutine(blinkAgain());
}

// Each routine waits once and calls back into MessiahStartBlink, which starts the next one, so the
// two together form the loop.
Routine SpecialItems::blinkAgain() {
    co_await wait(0.4f);
    MessiahStartBlink();
}

void SpecialItems::MessiahStopBlink() {
    continueBlink = false;
    // The last step may have left the parts red, so they are set to white at once without waiting
    // for the pending routine.
    colourBlink(Color::white());
}

// Messages are looked up by these strings, so a renamed method must keep its old string for
// existing senders to reach it.
ZB_COMPONENT(SpecialItems,
             f.field("messiahEndDistance", &SpecialItems::messiahEndDistance)
                 .field("continueBlink", &SpecialItems::continueBlink)
                 .message("BeginMessiahMode", &SpecialItems::BeginMessiahMode)
                 .message("BeginPlayerMode", &SpecialItems::BeginPlayerMode)
                 .message("BeginHandOfGod", &SpecialItems::BeginHandOfGod)
                 .message("BeginAngelOfBooks", &SpecialItems::BeginAngelOfBooks)
                 .message("StartMessiahBlinkLoop", &SpecialItems::StartMessiahBlinkLoop)
                 .message("MessiahStartBlink", &SpecialItems::MessiahStartBlink)
                 .message("MessiahStopBlink", &SpecialItems::MessiahStopBlink));

}  // namespace zb
