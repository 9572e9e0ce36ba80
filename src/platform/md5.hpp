// MD5 (RFC 1321) of a text, as 32 lower-case hex digits: the game server's signatures use it.
#pragma once

#include <string>
#include <string_view>

namespace zb {

std::string md5Hex(std::string_view text);

}  // namespace zb
