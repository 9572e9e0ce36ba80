#include "settings_file.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zb::server {

namespace {

std::string position(const std::string& text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

BackendConfig readSettingsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the settings file " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own message quotes what it last read, which may be the secret key.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        throw std::runtime_error("the settings file " + path + " is not valid JSON at " + position(text, at));
    }
    try {
        return BackendConfig::fromJson(j);
    } catch (const nlohmann::json::exception&) {
        // A member of the wrong type: its message says only what type it wanted.
        throw std::runtime_error("the settings file " + path + " has a setting of the wrong type");
    } catch (const std::exception& e) {
        throw std::runtime_error("the settings file " + path + ": " + e.what());
    }
}

}  // namespace zb::server
