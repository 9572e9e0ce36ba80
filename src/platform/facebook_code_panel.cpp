/*
 * Follows the current Facebook login prompt frame by frame: while there is one, the code and
 * address are copied into the labels and the panel is live, otherwise it is off. The changes go
 * through one switch that acts only when the state flips, and it also hides and brings back the
 * object underneath.
 */
#include "platform/facebook_code_panel.hpp"

#include "platform/facebook.hpp"
#include "platform/registry.hpp"
#include "platform/widgets.hpp"

namespace zb {

void FacebookCodePanel::onFirstFrame() {
    if (CancelButton) CancelButton->onClick.AddListener(*this, [] { facebook::sdk().CancelLogin(); });
    shown_ = true;  // forces the first show(false)
    show(false);
}

// hid_ records that this panel did the hiding, so an object that was already off when the code
// appeared is not turned on afterwards.
void FacebookCodePanel::show(bool on) {
    if (on == shown_) return;
    shown_ = on;
    if (Panel) Panel->setLive(on);
    if (on && Hide && Hide->liveSelf()) {
        Hide->setLive(false);
        hid_ = true;
    } else if (!on && hid_) {
        if (Hide) Hide->setLive(true);
        hid_ = false;
    }
}

void FacebookCodePanel::onFrame() {
    const facebook::LoginPrompt* prompt = facebook::sdk().Prompt();
    if (prompt) {
        if (Code) Code->text = prompt->UserCode;
        if (Address) Address->text = prompt->VerificationUri;
    }
    show(prompt != nullptr);
}

// A login left waiting behind a closed screen would poll on with nobody to see its code.
void FacebookCodePanel::onDestroyed() {
    if (shown_) facebook::sdk().CancelLogin();
}

ZB_COMPONENT(FacebookCodePanel, f.field("Panel", &FacebookCodePanel::Panel)
                                    .field("Code", &FacebookCodePanel::Code)
                                    .field("Address", &FacebookCodePanel::Address)
                                    .field("CancelButton", &FacebookCodePanel::CancelButton)
                                    .field("Hide", &FacebookCodePanel::Hide));

}  // namespace zb
