// Window texts are one line in the price table; a drop-down window shows them broken at spaces
// so that they fit its panel.
#pragma once

#include <string>

namespace zb::store {

inline constexpr std::size_t kWindowLineLength = 32;

// `text` with spaces turned into line breaks so that no line is longer than `width` letters
// (a longer word stands on its own line).
std::string WrapLines(const std::string& text, std::size_t width = kWindowLineLength);

}  // namespace zb::store
