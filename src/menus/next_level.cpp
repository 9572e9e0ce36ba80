/*
 * Counts button presses towards an advertisement in the saved prefs, then plays a click and queues
 * the scene that follows the current one.
 */
#include "menus/next_level.hpp"

#include "data/sound.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

bool CountAdvertisementStep(Object& button, int threshold) {
    constexpr const char* kKey = "ShowAdvertisementOnWin";
    prefs().writeInt(kKey, prefs().readInt(kKey) + 1);
    // The counter is shared, so a button with threshold 3 can leave it at 2; a next-level press
    // then makes it 3, which an equality test against 2 would miss.
    if (prefs().readInt(kKey) < threshold) return false;
    prefs().writeInt(kKey, 0);
    button.sendNamed("ShowRewardedVideo");
    return true;
}

void NextLevel::LoadNextLevel() {
    CountAdvertisementStep(object(), kAdvertThreshold);
    if (Sound::Instance) Sound::Instance->PlayAudioClick();
    const int current = engine().currentScene().buildIndex;
    // Tested before the index check, so that a scene at index 31 cannot take the closing story's
    // place.
    if (current == kLastLevel) {
        engine().queueScene("StoryScreenEnd");
    } else if (engine().hasBuildIndex(current + 1)) {
        engine().queueScene(current + 1);
    } else {
        // The next story level is not built yet: the grid shows it as coming.
        engine().queueScene("LevelsMenu");
    }
}

ZB_COMPONENT(NextLevel, f.message("LoadNextLevel", &NextLevel::LoadNextLevel));

}  // namespace zb
