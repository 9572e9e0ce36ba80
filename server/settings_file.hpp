// The backend's settings file, read so that no error about it can show what it holds (it holds
// the title's secret key): errors name the file and a line and column, never the text there.
#pragma once

#include <string>

#include "backend.hpp"

namespace zb::server {

// Throws std::runtime_error with such a message when the file cannot be read or used.
BackendConfig readSettingsFile(const std::string& path);

}  // namespace zb::server
