/*
 * Rebuilds a text word by word, choosing a space or a line break before each word.
 */
#include "store/window_text.hpp"

namespace zb::store {

std::string WrapLines(const std::string& text, std::size_t width) {
    std::string out;
    std::size_t lineStart = 0, pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find(' ', pos);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(pos, end - pos);
        // The 1 counts the joining space: at width 32, a line of 27 letters still takes a 4-letter
        // word, but a 5-letter one starts a new line.
        if (out.size() > lineStart && out.size() - lineStart + 1 + word.size() > width) {
            out += '\n';
            lineStart = out.size();
        } else if (out.size() > lineStart) {
            out += ' ';
        }
        out += word;
        pos = end + 1;
    }
    return out;
}

}  // namespace zb::store
