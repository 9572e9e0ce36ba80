/*
 * Turns a touch or press into the start of the run. OnClick plays the click sound, ends the
 * prayer, slides the controls in and plays the button's animation; goBtnCompleteDelegate then
 * removes the display. The hero controller and the slide switchboard must already have set their
 * Instance when OnClick runs.
 */
#include "input/go_button.hpp"

#include "data/sound.hpp"
#include "input/gui_buttons_slide.hpp"
#include "level/player_controller.hpp"
#include "online/server_settings.hpp"
#include "platform/animator.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

// The game server's advert counter; skipped until a server settings object has been created.
void GoButton::countAdvertOpportunity() { ServerSettings::CountStartTap(); }

void GoButton::onFirstFrame() {
    // If the path finds no object, btnAnim keeps the value loaded from its field, while
    // GoButtonParent below is overwritten even by a null result.
    if (Object* o = engine().find(animatorPath_)) btnAnim = o->component<Animator>();
    GoButtonParent = engine().find(displayPath_);
}

void GoButton::onFrame() {
    for (const Touch& t : input().touches()) {
        if (t.phase != TouchPhase::Began) continue;
        countAdvertOpportunity();
        OnClick();
    }
}

void GoButton::OnClick() {
    if (Sound::Instance) Sound::Instance->PlayAudioClick();
    PlayerController::Instance->SwitchPrayToBorvik();
    GuiButtonsSlide::Instance->SlideUp();
    btnAnim->Play("GoButtonEffect");
}

void GoButton::goBtnCompleteDelegate() {
    if (GoButtonParent) engine().destroy(GoButtonParent.get());
}

ZB_COMPONENT(GoButton, f.field("btnAnim", &GoButton::btnAnim)
                           .field("GoButtonParent", &GoButton::GoButtonParent)
                           .message("OnClick", &GoButton::OnClick)
                           .message("goBtnCompleteDelegate", &GoButton::goBtnCompleteDelegate));

}  // namespace zb
