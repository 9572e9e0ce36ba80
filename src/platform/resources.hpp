// Reading game files: the assets folder, resource paths ("Sound/Book") and prefab templates.
// Every read goes through SDL_RWops so that the same code reads from an Android APK.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/prefab.hpp"

namespace zb::resources {

// The assets folder: $ZOLBAR_ASSETS, else "assets" beside the executable, else the source tree's.
const std::string& root();
void setRoot(std::string dir);

// A path as given if it exists, else relative to the assets folder.
std::string resolve(const std::string& path);
bool fileExists(const std::string& path);
bool sameFile(const std::string& a, const std::string& b);

// The most a game file may hold. Scenes, maps, clips and sounds are far smaller; the cap keeps a
// path that names something else (a device, a huge file) from eating the memory.
inline constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// The bytes of a file, or why there are none in words that follow the file's name in a log line
// ("is a directory", "is larger than 64 MB"). Only regular files are read: a directory, a device
// or a pipe is refused before it is opened.
struct FileRead {
    std::optional<std::string> bytes;
    std::string error;
};
FileRead readFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
// readFile's bytes, for callers that report a missing file in their own words.
std::optional<std::string> readText(const std::string& path);

// "PrefabEffects/Zal" → assets/Resources/PrefabEffects/Zal.prefab.json, parsed once and cached.
// A missing or broken template is logged once and yields an empty Prefab.
// The loader reports a missing template itself (with the file and object): it passes false.
Prefab loadPrefab(const std::string& resourcePath, bool logMissing = true);
// The file of a resource path with the given extension, if it exists ("Sound/Book", ".ogg").
std::optional<std::string> findResource(const std::string& resourcePath, const std::string& ext);
void clearCache();

}  // namespace zb::resources
