#include "platform/gfx/software_display.hpp"

#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace zb::gfx {

bool OnlySoftwareOpenGL(SDL_Window* window) {
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    if (forced && *forced && std::strcmp(forced, "0") != 0 && std::strcmp(forced, "false") != 0)
        return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // SDL loads the X library itself at run time; asking it the same way adds no dependency.
    void* xlib = SDL_LoadObject("libX11.so.6");
    if (!xlib) return false;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(xlib, "XQueryExtension"));
    bool direct = !query;  // unsure: keep the hardware path
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query && query(info.info.x11.display, name, &opcode, &event, &error)) direct = true;
    }
    SDL_UnloadObject(xlib);
    return !direct;
#else
    (void)window;
    return false;
#endif
}

}  // namespace zb::gfx
