/*
 * Answers the game's two server requests, each guarded by a configured value: the caller's text is
 * compared with it first, and only a match gets the real content. While that value is empty the
 * endpoint refuses everyone, so an empty signature or secret cannot match by accident.
 */
#include "game_server.hpp"

#include <openssl/evp.h>

#include "password.hpp"

namespace zb::server {

std::string md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(text.data(), text.size(), digest, &n, EVP_md5(), nullptr);
    return toHex(digest, n);
}

GameServerReply settingsReply(const BackendConfig& config, const std::string& signature) {
    // The expected signature is the lower-case hex MD5 of the key itself, so the same digits in
    // upper case get 403.
    if (config.gameServerSigningKey.empty() || !constantTimeEqual(signature, md5Hex(config.gameServerSigningKey)))
        return {403, R"({"error":"the signature does not match"})"};
    // Starts as an object because a default json value is null and would dump as null, not {}.
    nlohmann::json reply = nlohmann::json::object();
    if (config.updateMessage.is_object()) reply["UpdateMessage"] = config.updateMessage;
    return {200, reply.dump()};
}

GameServerReply imageReply(const BackendConfig& config, const std::string& secret) {
    if (config.gameServerImageSecret.empty() || !constantTimeEqual(secret, config.gameServerImageSecret))
        return {404, R"({"error":"no such image"})"};
    // One transparent pixel: the game fetches the picture but shows it nowhere.
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4,
        0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00,
        0x05, 0x00, 0x01, 0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE,
        0x42, 0x60, 0x82};
    // The length is given because the picture holds zero bytes; from the pointer alone the string
    // would end after eight.
    return {200, std::string(reinterpret_cast<const char*>(png), sizeof png), "image/png"};
}

}  // namespace zb::server
