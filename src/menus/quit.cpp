#include "menus/quit.hpp"

#include <SDL.h>

#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

void Quit::onCreate() {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
}

void Quit::onFrame() {
    if (input().keyPressed("escape")) engine().quit();
}

ZB_COMPONENT(Quit, (void)f)

}  // namespace zb
