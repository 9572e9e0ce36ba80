// Whether a window's OpenGL can only be a software rasteriser, known before any OpenGL loads.
#pragma once

#include <SDL.h>

namespace zb::gfx {

// True when nothing on this display can draw OpenGL in hardware: an X server that offers no
// direct rendering (no DRI3, DRI2 or the NVIDIA driver's own extension: a virtual or remote
// display), or software rendering asked for by LIBGL_ALWAYS_SOFTWARE. There, SDL's own software
// renderer draws the game's 2D pictures with less CPU time than a rasteriser emulating a GPU,
// and without loading that rasteriser's shader compiler (tens of MB). Everywhere else (phones,
// other window systems, any display with a GPU driver) it is false.
bool OnlySoftwareOpenGL(SDL_Window* window);

}  // namespace zb::gfx
