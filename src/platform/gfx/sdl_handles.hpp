// Owning handles for the SDL objects the renderer keeps (textures, surfaces, fonts, windows).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace zb::gfx {

// Releases each SDL or SDL_ttf object through one stateless deleter whose overload is picked by
// the pointer's type; unique_ptr skips the call for null. SDL destroys a renderer's textures along
// with it, so release a TexturePtr before its RendererPtr, and a FontPtr before TTF_Quit.
struct SdlDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter>;
using ControllerPtr = std::unique_ptr<SDL_GameController, SdlDeleter>;

}  // namespace zb::gfx
