#include "menus/quit.hpp"

#include <SDL.h>

#include "menus/show_credits.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

void Quit::onCreate() {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft");
}

void Quit::onFrame() {
    if (!input().keyPressed("escape")) return;
    // The back key closes the credits window over the screen before it leaves the game.
    if (ShowCredits* credits = engine().findComponent<ShowCredits>(); credits && credits->toggle) {
        credits->CloseWindow();
        return;
    }
    engine().quit();
}

ZB_COMPONENT(Quit, (void)f)

}  // namespace zb
