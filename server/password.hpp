// Passwords are kept only as salted scrypt hashes: "scrypt$N$r$p$salt-hex$hash-hex".
#pragma once

#include <string>
#include <string_view>

namespace zb::server {

std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view password, std::string_view stored);
// Bytes as lower-case hex.
std::string toHex(const unsigned char* bytes, std::size_t n);
// Random bytes as lower-case hex (session tickets, ids, codes).
std::string randomHex(std::size_t bytes);
// A secret key of the service's form: 50 upper-case letters and digits.
std::string randomKey();
// Equal texts, in time that does not depend on where they differ.
bool constantTimeEqual(std::string_view a, std::string_view b);

}  // namespace zb::server
