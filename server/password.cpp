/*
 * Makes and checks password hashes with scrypt, and supplies the hex, random and comparison
 * helpers around them. hashPassword draws a new salt and writes costs, salt and hash into one
 * text; verifyPassword splits that text, repeats the computation with the stored costs and
 * compares the results. As the costs travel with each hash, changing them affects new hashes and
 * leaves stored ones checkable. A failing random source or scrypt call throws, but verifyPassword
 * turns scrypt's failure into false.
 */
#include "password.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace zb::server {

namespace {

// Costs of the hash: about 16 MB and some tens of milliseconds per sign-in on a phone-class core.
constexpr std::uint64_t kN = 1 << 14;
constexpr std::uint64_t kR = 8;
constexpr std::uint64_t kP = 1;
// verifyPassword demands exactly this length, so a change here makes it refuse the hashes stored
// before.
constexpr std::size_t kHashBytes = 32;


// Gives an empty result for an odd length or a character outside 0-9 and a-f, upper case included,
// so callers must treat empty as malformed. "3f" becomes 3 * 16 + 15 = 63.
std::vector<unsigned char> unhex(std::string_view s) {
    std::vector<unsigned char> out;
    auto val = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (s.size() % 2) return {};
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int hi = val(s[i]), lo = val(s[i + 1]);
        if (hi < 0 || lo < 0) return {};
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return out;
}

std::vector<unsigned char> scrypt(std::string_view password, const std::vector<unsigned char>& salt,
                                  std::uint64_t n, std::uint64_t r, std::uint64_t p) {
    std::vector<unsigned char> out(kHashBytes);
    // scrypt needs about 128 * n * r bytes: 128 * 16384 * 8 is 16 MiB, within the 64 MiB limit
    // passed here. With r at 8, an n of 65536 goes over that limit and throws.
    if (EVP_PBE_scrypt(password.data(), password.size(), salt.data(), salt.size(), n, r, p,
                       64 * 1024 * 1024, out.data(), out.size()) != 1)
        throw std::runtime_error("scrypt failed");
    return out;
}

}  // namespace

std::string toHex(const unsigned char* p, std::size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
        throw std::runtime_error("no random bytes");
    return toHex(buf.data(), buf.size());
}

std::string randomKey() {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<unsigned char> buf(50);
    if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1) throw std::runtime_error("no random bytes");
    std::string key;
    // The divisor is the alphabet's length and must change with it; byte 37 gives index 1, 'B'.
    for (unsigned char b : buf) key += alphabet[b % 36];
    return key;
}

bool constantTimeEqual(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads the same number of bytes from both sides, so unequal lengths have to
    // leave first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string hashPassword(std::string_view password) {
    std::vector<unsigned char> salt = unhex(randomHex(16));
    auto h = scrypt(password, salt, kN, kR, kP);
    return "scrypt$" + std::to_string(kN) + "$" + std::to_string(kR) + "$" + std::to_string(kP) + "$" +
           toHex(salt.data(), salt.size()) + "$" + toHex(h.data(), h.size());
}

bool verifyPassword(std::string_view password, std::string_view stored) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        std::size_t end = stored.find('$', start);
        // For the last part end is npos, and substr cuts the oversized count down to what is left.
        parts.push_back(stored.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    // The count is exact: a trailing '$' would add an empty seventh part and be refused.
    if (parts.size() != 6 || parts[0] != "scrypt") return false;
    try {
        // stoull throws on text that is not a number or is too large, and the catch below makes
        // that a failed check.
        std::uint64_t n = std::stoull(std::string(parts[1])), r = std::stoull(std::string(parts[2])),
                      p = std::stoull(std::string(parts[3]));
        auto salt = unhex(parts[4]);
        auto want = unhex(parts[5]);
        // The length check keeps the comparison below within both buffers.
        if (salt.empty() || want.size() != kHashBytes) return false;
        auto got = scrypt(password, salt, n, r, p);
        return CRYPTO_memcmp(got.data(), want.data(), want.size()) == 0;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace zb::server
