// SVG pictures: the natural size and pivot read from the text, then rasterised as the image
// cache does for a texture (on a software renderer).
#include <SDL.h>

#include <string_view>

#include "fuzz_support.hpp"
#include "platform/anim_clip.hpp"
#include "platform/gfx/image_cache.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zb::fuzz::quiet();
    static SDL_Renderer* renderer = [] {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        return SDL_CreateSoftwareRenderer(target);
    }();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)zb::anim::svgPivot(text);
    zb::fuzz::writeFile("Pictures/Fuzz.svg", text);
    zb::gfx::ImageCache images(zb::fuzz::folder().string());
    images.setRenderer(renderer);
    if (auto image = images.get("Pictures/Fuzz")) (void)images.texture(*image, 1.0f);
    return 0;
}
