// Names for the cases of parameterised tests: ctest and gtest list "Cases/LoaderErrors.X/
// UnknownComponentNope" rather than a number, and a failure shows the case, not its bytes.
#pragma once

#include <cctype>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>

namespace zb::test {

// Letters and digits of `text`, each word capitalised: "field 'Mover.sped': no such field"
// gives "FieldMoverSpedNoSuchField". A minus sign before a digit reads "Minus".
inline std::string caseName(std::string_view text, std::size_t maxLength = 60) {
    std::string out;
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size() && out.size() < maxLength; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += "Minus";
            wordStart = false;
        } else if (c == '.' && !out.empty() && std::isdigit(static_cast<unsigned char>(out.back())) &&
                   i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += '_';  // 1.5 stays a number: "1_5"
        } else if (std::isalnum(c)) {
            out += wordStart ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return out.empty() ? "Case" : out;
}

// A number as people write it: 1.5, 0, 100.
inline std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace zb::test
