/*
 * Finds game files, reads them whole through SDL and keeps parsed prefab templates in memory.
 * readFile resolves a path, refuses the wrong kind of file and then reads up to a cap;
 * findResource turns a resource path into a file under the root. loadPrefab builds on both and
 * caches by resource path. setRoot clears that cache, because its entries came from the old
 * folder. The root and the cache are shared statics used without a lock, so calls that change them
 * must not overlap with others.
 */
#include "platform/resources.hpp"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/json_depth.hpp"
#include "platform/log.hpp"

namespace zb::resources {

namespace fs = std::filesystem;

namespace {

std::string& rootStorage() {
    // Runs once, on first use. The environment value is taken without a look at the disk, while
    // the next candidates must be existing directories; the last resort is relative to the working
    // directory.
    static std::string dir = [] {
        if (const char* env = SDL_getenv("ZOLBAR_ASSETS")) return std::string(env);
        // SDL's base path ends with a separator, so none is added. The string belongs to the
        // caller and is freed once copied.
        if (char* base = SDL_GetBasePath()) {
            std::string beside = std::string(base) + "assets";
            SDL_free(base);
            if (fs::is_directory(beside)) return beside;
        }
#ifdef ZOLBAR_SOURCE_DIR
        if (fs::is_directory(ZOLBAR_SOURCE_DIR "/assets")) return std::string(ZOLBAR_SOURCE_DIR "/assets");
#endif
        return std::string("assets");
    }();
    return dir;
}

std::map<std::string, Prefab>& prefabCache() {
    static std::map<std::string, Prefab> cache;
    return cache;
}

}  // namespace

const std::string& root() { return rootStorage(); }
void setRoot(std::string dir) {
    rootStorage() = std::move(dir);
    clearCache();
}

std::string resolve(const std::string& path) {
    std::error_code ec;
    // An existing path wins, so a file of that name under the working directory hides the asset.
    // The fallback is returned whether or not it exists.
    if (fs::exists(path, ec)) return path;
    return root() + "/" + path;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return true;
    // Opening is the test for what the file system cannot see; the handle serves no other purpose
    // and is closed at once.
    SDL_RWops* rw = SDL_RWFromFile(resolve(path).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the files themselves, so two spellings or a link to one file match. An error, such
    // as a missing file, gives false.
    return fs::equivalent(resolve(a), resolve(b), ec);
}

namespace {

// Files on the disk are checked before they are opened; on Android the assets live inside the
// package, where only SDL can see them, and are regular files by construction.
std::string kindError(const std::string& file) {
    std::error_code ec;
    const fs::file_status st = fs::status(file, ec);
    // A missing file or failed status is no reason to refuse yet: readFile goes on and lets the
    // open decide.
    if (ec || !fs::exists(st) || fs::is_regular_file(st)) return {};
    if (fs::is_directory(st)) return "is a directory, not a file";
    return "is not a regular file (a device, pipe or socket)";
}

std::string sizeWords(std::size_t bytes) {
    // The shift divides by 1048576 and rounds down: 64 << 20 reads "64 MB" and 1500000 reads "1
    // MB".
    return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB"
                                           : std::to_string(bytes) + " bytes";
}

}  // namespace

FileRead readFile(const std::string& path, std::size_t maxBytes) {
    const std::string file = resolve(path);
    if (std::string why = kindError(file); !why.empty()) return {std::nullopt, why};
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return {std::nullopt, "cannot be opened"};
    const Sint64 size = SDL_RWsize(rw);
    const std::string tooLarge = "is larger than the " + sizeWords(maxBytes) + " a game file may have";
    // An unknown size is negative and would become huge in the cast, so the sign is tested first.
    if (size > 0 && static_cast<std::uint64_t>(size) > maxBytes) {
        SDL_RWclose(rw);
        return {std::nullopt, tooLarge};
    }
    // The size is only a hint (unknown for some sources): read to the end, never past the cap.
    std::string out;
    if (size > 0) out.reserve(static_cast<std::size_t>(size));
    char buf[16384];
    std::size_t n;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) {
        // Checked before appending, so the buffer stays within the cap and a file of exactly
        // maxBytes is accepted.
        if (out.size() + n > maxBytes) {
            SDL_RWclose(rw);
            return {std::nullopt, tooLarge};
        }
        out.append(buf, n);
    }
    SDL_RWclose(rw);
    return {std::move(out), {}};
}

std::optional<std::string> readText(const std::string& path) { return readFile(path).bytes; }

std::optional<std::string> findResource(const std::string& resourcePath, const std::string& ext) {
    // Resource paths never climb out of the resources folder.
    if (resourcePath.find("..") != std::string::npos) return std::nullopt;
    std::string file = root() + "/Resources/" + resourcePath + ext;
    if (fileExists(file)) return file;
    return std::nullopt;
}

// A missing template is returned without being stored, so a file added later is found by the next
// call. One that is found but cannot be parsed is stored with a null tree, so its error is not
// logged again until clearCache.
Prefab loadPrefab(const std::string& resourcePath, bool logMissing) {
    auto& cache = prefabCache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    if (!findResource(resourcePath, ".prefab.json")) {
        if (logMissing) log::error("missing template '{}'", resourcePath);
        return Prefab{resourcePath, nullptr, ""};
    }
    Prefab p;
    p.path = resourcePath;
    auto file = findResource(resourcePath, ".prefab.json");
    if (!file) {
        log::error("missing template '{}'", resourcePath);
    } else {
        p.file = *file;
        auto text = readText(*file);
        try {
            if (std::string deep = jsonDepthError(text.value_or("")); !deep.empty())
                throw std::runtime_error(deep);
            auto tree = nlohmann::json::parse(text.value_or(""));
            if (!tree.is_object()) throw std::runtime_error("the file is not one JSON object");
            // The tree is const because the cached prefab and the copies handed out share it.
            p.tree = std::make_shared<const nlohmann::json>(std::move(tree));
        } catch (const std::exception& e) {
            log::error("{}: cannot read template: {}", *file, e.what());
        }
    }
    cache[resourcePath] = p;
    return p;
}

void clearCache() { prefabCache().clear(); }

}  // namespace zb::resources
