/*
 * Takes one pop-up through a cycle: creation finds and hides it, the hero's entry shows it, a
 * routine delays closing, and the frame check closes it on a fresh press. ShowMe and canClose
 * carry that state, and both must be true before input counts. The hero's PopUp and run flags are
 * flipped on showing and put back on closing, together with the HUD.
 */
#include "menus/pop_up_trigger.hpp"

#include "data/sound.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"
#include "platform/tween.hpp"

namespace zb {

void PopUpTrigger::onCreate() {
    Engine& e = engine();
    MyGUI = e.find("GUI");
    PowerBar = e.find("PowerBar");
    Score = e.find("Score");
    Books = e.find("Books");
    Halas = e.find("Halas");
    ShowMe = false;
    if (PlayerController::Instance) PlayerController::Instance->PopUp = false;
    PopUp = e.find("PopUp" + PopUpNum);
    if (!PopUp) {
        log::error("PopUpTrigger {}: the level has no pop-up 'PopUp{}'", object().name, PopUpNum);
    } else {
        PopUp->setLive(false);
        Transform* rabbi = PopUp->transform.find("Rabbi");
        Transform* window = PopUp->transform.find("Window");
        Rabbi = rabbi ? &rabbi->object() : nullptr;
        Window = window ? &window->object() : nullptr;
        // Read before a tween has moved the parts, since Show starts each drop from these
        // positions.
        if (Rabbi) rabbiRest_ = Rabbi->transform.localPosition;
        if (Window) windowRest_ = Window->transform.localPosition;
    }
    canClose = false;
}

void PopUpTrigger::PlayerEntered() {
    PlayerController* hero = PlayerController::Instance.get();
    // A hero on his way up passes the zone; the rabbi does not stop a jump.
    if (!hero || hero->jumpDirection != 0 || !PopUp) return;
    // The checks above are what let Show use the hero and PopUp without testing them again.
    Show();
}

void PopUpTrigger::Show() {
    PlayerController& hero = *PlayerController::Instance;
    log::info("pop-up {} shown", PopUpNum);
    ShowMe = true;
    canClose = false;
    hero.PopUp = true;
    PopUp->setLive(true);
    hero.run = false;
    if (Sound::Instance) Sound::Instance->PlayAudioPopUp();
    setHud(false);
    if (Window) {
        // An earlier showing leaves the window at its open height, so it must go back to its start
        // before it can drop again.
        Window->transform.localPosition = windowRest_;
        Tween::MoveY(*Window, kWindowOpenY, kDropTime, Easing::EaseOutBounce);
    }
    if (Rabbi) {
        Rabbi->transform.localPosition = rabbiRest_;
        // The rabbi sets off after 0.8 seconds and arrives at 1.8, while the default wait allows
        // closing from 1 second.
        Tween::MoveX(*Rabbi, kRabbiOpenX, kDropTime, Easing::EaseOutBack, kRabbiDelay);
    }
    startRoutine(AllowClose());
}

Routine PopUpTrigger::AllowClose() {
    // The zb:: is needed because the member named wait hides the function of the same name.
    co_await zb::wait(wait);
    canClose = true;
}

void PopUpTrigger::onFrame() {
    if (!ShowMe || !canClose) return;
    const InputState& in = input();
    bool touched = false;
    // Just a touch that began this frame counts, so a finger held down since the jump or run
    // before does not close the pop-up.
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began) touched = true;
    if (in.mousePressed(MouseButton::Left) || in.keyPressed("space") || touched) Close();
}

void PopUpTrigger::Close() {
    ShowMe = false;
    canClose = false;
    if (PopUp) PopUp->setLive(false);
    PlayerController* hero = PlayerController::Instance.get();
    if (hero) {
        hero->PopUp = false;
        hero->run = true;
    }
    setHud(true);
    if (Player::Instance) Player::Instance->StartRunOnGround();
}

void PopUpTrigger::setHud(bool shown) {
    // Parts that the level does not have are null here and are skipped.
    for (const Ref<Object>& part : {MyGUI, PowerBar, Score, Books, Halas})
        if (part) part->setLive(shown);
}

ZB_COMPONENT(PopUpTrigger, f.field("PopUpNum", &PopUpTrigger::PopUpNum)
                               .field("wait", &PopUpTrigger::wait)
                               .field("ShowMe", &PopUpTrigger::ShowMe)
                               .field("canClose", &PopUpTrigger::canClose));

}  // namespace zb
