// Reading game files: the assets folder, resource paths ("Sound/Book") and prefab templates.
// Every read goes through SDL_RWops so that the same code reads from an Android APK.
#pragma once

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
std::optional<std::string> readText(const std::string& path);

// "PrefabEffects/Zal" → assets/Resources/PrefabEffects/Zal.prefab.json, parsed once and cached.
// A missing or broken template is logged once and yields an empty Prefab.
// The loader reports a missing template itself (with the file and object): it passes false.
Prefab loadPrefab(const std::string& resourcePath, bool logMissing = true);
// The file of a resource path with the given extension, if it exists ("Sound/Book", ".ogg").
std::optional<std::string> findResource(const std::string& resourcePath, const std::string& ext);
void clearCache();

}  // namespace zb::resources
