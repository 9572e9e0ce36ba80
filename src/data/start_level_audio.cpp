/*
 * Passes the component's track index to GameSettings once, on the first frame; without a
 * GameSettings instance nothing happens.
 */
#include "data/start_level_audio.hpp"

#include "data/game_settings.hpp"
#include "platform/registry.hpp"

namespace zb {

void StartLevelAudio::onFirstFrame() {
    if (GameSettings::Instance) GameSettings::Instance->StartLevelAudio(myAudio);
}

ZB_COMPONENT(StartLevelAudio, f.field("myAudio", &StartLevelAudio::myAudio))

}  // namespace zb
