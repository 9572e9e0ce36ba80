#include "platform/resources.hpp"

#include <SDL.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/log.hpp"

namespace zb::resources {

namespace fs = std::filesystem;

namespace {

std::string& rootStorage() {
    static std::string dir = [] {
        if (const char* env = SDL_getenv("ZOLBAR_ASSETS")) return std::string(env);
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
    if (fs::exists(path, ec)) return path;
    return root() + "/" + path;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return true;
    SDL_RWops* rw = SDL_RWFromFile(resolve(path).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(resolve(a), resolve(b), ec);
}

std::optional<std::string> readText(const std::string& path) {
    SDL_RWops* rw = SDL_RWFromFile(resolve(path).c_str(), "rb");
    if (!rw) return std::nullopt;
    std::string out;
    Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        out.resize(static_cast<size_t>(size));
        size_t got = SDL_RWread(rw, out.data(), 1, out.size());
        out.resize(got);
    } else {
        char buf[4096];
        size_t n;
        while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) out.append(buf, n);
    }
    SDL_RWclose(rw);
    return out;
}

std::optional<std::string> findResource(const std::string& resourcePath, const std::string& ext) {
    // Resource paths never climb out of the resources folder.
    if (resourcePath.find("..") != std::string::npos) return std::nullopt;
    std::string file = root() + "/Resources/" + resourcePath + ext;
    if (fileExists(file)) return file;
    return std::nullopt;
}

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
            auto tree = nlohmann::json::parse(text.value_or(""));
            if (!tree.is_object()) throw std::runtime_error("the file is not one JSON object");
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
