// What the fuzz targets share: a quiet log, a private folder for the files a reader opens by
// name, and the input split into parts.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.hpp"

namespace zb::fuzz {

// Once per process: no log output (the readers log every refusal), no sound device.
inline void quiet() {
    static const bool done = [] {
        log::setStderrEnabled(false);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        return true;
    }();
    (void)done;
}

// A folder of this process, removed at exit.
inline const std::filesystem::path& folder() {
    static const struct Folder {
        std::filesystem::path path;
        Folder() {
            std::string tmpl =
                (std::filesystem::temp_directory_path() / "zolbar-fuzz-XXXXXX").string();
            path = mkdtemp(tmpl.data());
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } f;
    return f.path;
}

inline std::string writeFile(const std::string& name, std::string_view bytes) {
    std::filesystem::path p = folder() / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    return p.string();
}

// The input cut at each NUL byte into at most `n` parts (the last keeps the rest).
inline std::vector<std::string_view> split(const uint8_t* data, size_t size, size_t n) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < n) {
        size_t cut = all.find('\0');
        if (cut == std::string_view::npos) break;
        parts.push_back(all.substr(0, cut));
        all.remove_prefix(cut + 1);
    }
    parts.push_back(all);
    parts.resize(n);
    return parts;
}

}  // namespace zb::fuzz
