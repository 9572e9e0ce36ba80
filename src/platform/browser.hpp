// The system browser: opens a web address outside the game.
#pragma once

#include <functional>
#include <string>

namespace zb::browser {

// Opens http(s) addresses only; anything else is refused and logged. Returns whether it went out.
bool OpenURL(const std::string& url);
// Replaces the system browser (tests record what would have opened); empty restores it.
void setOpener(std::function<void(const std::string&)> opener);

}  // namespace zb::browser
