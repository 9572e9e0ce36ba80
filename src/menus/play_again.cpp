#include "menus/play_again.hpp"

#include "data/sound.hpp"
#include "menus/next_level.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void ReloadCurrentScene(Engine& engine) {
    const SceneInfo& scene = engine.currentScene();
    // A scene started from a file outside the build list has no index to reload by.
    if (scene.buildIndex >= 0) {
        engine.queueScene(scene.buildIndex);
    } else {
        engine.queueScene(scene.file);
    }
}

void PlayAgain::PlayLevelAgain() {
    CountAdvertisementStep(object(), kAdvertThreshold);
    if (Sound::Instance) Sound::Instance->PlayAudioClick();
    ReloadCurrentScene(engine());
}

ZB_COMPONENT(PlayAgain, f.message("PlayLevelAgain", &PlayAgain::PlayLevelAgain));

}  // namespace zb
