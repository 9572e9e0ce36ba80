/*
 * Counts open brackets in one pass, without recursion or building anything, so it can run ahead of
 * the parser.
 */
#include "platform/json_depth.hpp"

namespace zb {

std::string jsonDepthError(std::string_view text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // In "a\"[" the backslash marks the quote as escaped, so the string stays open and the
            // bracket is not counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                return "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return {};
}

}  // namespace zb
