// Rasterised SVGs kept between runs: a later run draws from the cache file, a damaged file is
// rasterised again and rewritten, and a changed picture never draws its old texels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gfx/image_cache.hpp"

namespace zb::gfx {
namespace {

namespace fs = std::filesystem;

const char* kRed = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                   R"(<rect x="20" y="0" width="20" height="20" fill="#FF0000"/></svg>)";
const char* kGreen = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)"
                     R"(<rect x="20" y="0" width="20" height="20" fill="#00FF00"/></svg>)";

class RasterCache : public testing::Test {
  protected:
    void SetUp() override {
        // Tests of one suite run side by side in processes of their own: the process id keeps
        // their folders apart (time since start and addresses can be the same in each).
        dir_ = fs::temp_directory_path() /
               ("zolbar-raster-cache-" + std::to_string(getpid()) + "-" +
                std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(dir_ / "art");
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_TRUE(sdl_) << SDL_GetError();
    }
    void TearDown() override {
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
        fs::remove_all(dir_);
    }
    void writeSvg(const char* text) { std::ofstream(dir_ / "art" / "pic.svg") << text; }
    // A fresh cache (a new run) drawing the picture at scale 1: the texel at the centre of the
    // visible square, 0xAARRGGBB.
    Uint32 run() {
        ImageCache images((dir_ / "art").string());
        images.setRasterCacheDir((dir_ / "cache").string());
        images.setRenderer(sdl_);
        const ImageTexture* t = images.texture(*images.get("pic"), 1);
        EXPECT_TRUE(t);
        if (!t) return 0;
        int w = 0, h = 0;
        SDL_QueryTexture(t->get(), nullptr, nullptr, &w, &h);
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
        // Texels of a texture made by another renderer cannot be read back: draw it onto ours.
        Uint32 texel = 0;
        if (r) {
            ImageCache again((dir_ / "art").string());
            again.setRasterCacheDir((dir_ / "cache").string());
            again.setRenderer(r);
            if (const ImageTexture* t2 = again.texture(*again.get("pic"), 1)) {
                SDL_SetTextureBlendMode(t2->get(), SDL_BLENDMODE_NONE);
                SDL_RenderCopy(r, t2->get(), nullptr, nullptr);
                texel = static_cast<Uint32*>(out->pixels)[(h / 2) * out->pitch / 4 + w / 2];
            }
            again.setRenderer(nullptr);
            SDL_DestroyRenderer(r);
        }
        SDL_FreeSurface(out);
        images.setRenderer(nullptr);
        return texel;
    }
    std::vector<fs::path> files() const {
        std::vector<fs::path> out;
        if (fs::exists(dir_ / "cache"))
            for (auto& e : fs::directory_iterator(dir_ / "cache")) out.push_back(e.path());
        return out;
    }
    static std::string bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
};

TEST_F(RasterCache, ALaterRunDrawsFromTheFileAndADamagedFileIsRebuilt) {
    writeSvg(kRed);
    EXPECT_EQ(run(), 0xffff0000u);
    ASSERT_EQ(files().size(), 1u) << "one file for the picture at its level";
    const fs::path file = files()[0];
    const std::string good = bytes(file);

    // Texels changed behind the checksum's back, the file cut short, a file of noise: each is
    // drawn from the SVG again and the file written anew.
    const std::string damaged[] = {
        good.substr(0, good.size() - 4) + std::string("\x01\x02\x03\x04", 4),
        good.substr(0, good.size() / 2),
        std::string(good.size(), '\x7f'),
        std::string(),
    };
    for (const std::string& d : damaged) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << d;
        EXPECT_EQ(run(), 0xffff0000u);
        EXPECT_EQ(bytes(file), good);
    }
}

TEST_F(RasterCache, AChangedPictureNeverDrawsItsOldTexels) {
    writeSvg(kRed);
    EXPECT_EQ(run(), 0xffff0000u);
    writeSvg(kGreen);
    EXPECT_EQ(run(), 0xff00ff00u);
    EXPECT_EQ(files().size(), 2u) << "keyed by the file's bytes";
}

TEST_F(RasterCache, AnUnwritableFolderOnlyCostsTheCache) {
    writeSvg(kRed);
    std::ofstream(dir_ / "cache") << "a file where the folder would go";
    EXPECT_EQ(run(), 0xffff0000u);
}

}  // namespace
}  // namespace zb::gfx
