// The game's own server endpoints: the signed settings request and the image request.
#pragma once

#include <string>

#include "backend.hpp"

namespace zb::server {

struct GameServerReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

// MD5 of the UTF-8 bytes as 32 lower-case hex digits.
std::string md5Hex(const std::string& text);
// The settings reply for a request signed `signature`: {"UpdateMessage": {...}} when one is
// configured, {} otherwise; 403 for a signature that is not the key's.
GameServerReply settingsReply(const BackendConfig& config, const std::string& signature);
// A small picture for the right secret, 404 for any other path.
GameServerReply imageReply(const BackendConfig& config, const std::string& secret);

}  // namespace zb::server
