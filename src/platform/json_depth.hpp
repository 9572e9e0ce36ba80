// A guard for JSON from outside the program (scene, map, clip and replay files, saved records,
// server replies): the nesting depth is checked before the text is parsed, because copying and
// building from a document recurse once per level and a hostile file could run the stack out.
#pragma once

#include <string>
#include <string_view>

namespace zb {

// Far deeper than any file of ours (a scene nests objects a handful of levels).
inline constexpr int kMaxJsonDepth = 128;

// Empty when `text` nests no deeper than kMaxJsonDepth, else why in words for an error line.
// Brackets inside strings do not count.
std::string jsonDepthError(std::string_view text);

}  // namespace zb
