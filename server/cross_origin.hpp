// Browsers' cross-origin rules for the backend's routes: a page served from one of the
// configured origins (the browser build on its own address) may call them; any other page
// gets no permission, so the browser keeps its calls and their replies from it.
#pragma once

#include <string>
#include <vector>

#include "http_front.hpp"

namespace zb::server {

// Answers the browsers' preflight requests and marks the replies to pages of `origins`
// ("https://play.example", "http://localhost:8080": scheme, host and port, exactly).
void allowOrigins(Routes& routes, std::vector<std::string> origins);

}  // namespace zb::server
