// MenuSlideIn: a menu panel that drops into place each time it is shown, and only then shows
// its buttons (screen images, which must not travel with the panel).
#pragma once

#include <utility>  // routine.hpp uses std::exchange

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace zb {

class MenuSlideIn : public Component {
public:
    float offset = 500;       // world units above its resting height where the drop starts
    float duration = 0.6f;    // seconds of game time
    Ref<Object> buttons;  // shown when the panel has landed, hidden with the panel

    void onEnabled() override;
    void onDisabled() override;

private:
    Routine ShowButtons();
    float restY_ = 0;
    bool rested_ = false;
};

}  // namespace zb
