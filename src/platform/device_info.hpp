// What the game may know of the device: a stable id, the model and the system. On the desktop
// the id is random, made once and kept in the user data folder (readable by the user only).
#pragma once

#include <string>

namespace zb::device {

// `folder` holds the id file; empty: the user data folder.
std::string UniqueIdentifier(const std::string& folder = {});
// Replaces the id (tests, or a platform that knows its own); empty goes back to the kept one.
void setIdentifier(const std::string& id);
std::string Model();
std::string OperatingSystem();

}  // namespace zb::device
