/*
 * Starts level audio 0 at creation only if it is silent, so moving between menus does not restart
 * it.
 */
#include "menus/check_menu_play.hpp"

#include "data/game_settings.hpp"
#include "platform/registry.hpp"

namespace zb {

void CheckMenuPlay::onCreate() {
    GameSettings* settings = GameSettings::Instance.get();
    if (settings && !settings->MusicPlaying(0)) settings->StartLevelAudio(0);
}

ZB_COMPONENT(CheckMenuPlay, (void)f)

}  // namespace zb
