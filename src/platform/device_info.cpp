/*
 * Gives a device id, a model name and a system name. The id is the override if one is set, else
 * the one kept in the id file, else a new one that is written there. The override is a single
 * process-wide string without a lock, so callers on several threads must order their own access.
 */
#include "platform/device_info.hpp"

#include <SDL_filesystem.h>
#include <SDL_platform.h>
#include <SDL_stdinc.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "platform/log.hpp"

namespace zb::device {

namespace {
// The reader accepts only 16 characters, so change both lengths together.
std::string newId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 16; ++i) id += hex[rd() % 16];
    return id;
}
std::string& overridden() {
    static std::string id;
    return id;
}
}  // namespace

void setIdentifier(const std::string& id) { overridden() = id; }

std::string UniqueIdentifier(const std::string& folder) {
    if (!overridden().empty()) return overridden();
    std::string dir = folder;
    if (dir.empty()) {
        std::unique_ptr<char, decltype(&SDL_free)> pref(SDL_GetPrefPath("Zolbar", "Zolbar"), SDL_free);
        // Without a folder nothing is kept, so each such call returns a different id.
        if (!pref) return newId();
        dir = pref.get();
    }
    const std::string file = (std::filesystem::path(dir) / "device-id").string();
    {
        std::ifstream in(file);
        std::string id;
        // A missing, empty or wrongly sized file falls through and is rewritten below.
        if (in >> id && id.size() == 16) return id;
    }
    const std::string id = newId();
    // The mode applies only when the file is created.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || ::write(fd, id.data(), id.size()) != static_cast<ssize_t>(id.size()))
        log::warning("device: cannot keep the device id in the user data folder; a new one next time");
    if (fd >= 0) ::close(fd);
    return id;
}

std::string Model() {
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string("Desktop ") + u.machine;
}

std::string OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return SDL_GetPlatform();
    return std::string(u.sysname) + " " + u.release;
}

}  // namespace zb::device
