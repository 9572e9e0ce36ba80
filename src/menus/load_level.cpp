/*
 * Drives one level button from saved progress. Creation reads the unlock value, picks the picture
 * and switches off the collider of a level that cannot start; a tap then stops the music, places
 * the loading indicator and queues either the level or the opening story. Both steps rely on
 * playable(), so the picture, the collider and the tap agree.
 */
#include "menus/load_level.hpp"

#include "data/game_settings.hpp"
#include "data/level_progress.hpp"
#include "menus/loading_indicator.hpp"
#include "platform/collider.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/services.hpp"
#include "platform/sprite_renderer.hpp"

namespace zb {

namespace {
constexpr const char* kPlayFirstTime = "PlayFirstTime";
// Read default that tells a missing key from a stored 0 or 1.
constexpr int kNeverWritten = 99;
}  // namespace

void LoadLevel::onCreate() {
    playFirstTime = 0;
    Loading = resources::loadPrefab(kLoadingIndicatorPath);
    if (MyLoadLevel == 1) {
        // Written before the unlock value is read below, so level 1 is open even with an empty
        // store.
        prefs().writeInt(progress::LevelKey(1), 1);
        int stored = prefs().readInt(kPlayFirstTime, kNeverWritten);
        if (stored == kNeverWritten) {
            prefs().writeInt(kPlayFirstTime, 0);
        } else {
            playFirstTime = stored;
        }
    }
    if (Transform* off = transform().find("LevelOff"))
        Sprite = off->object().component<SpriteRenderer>();
    LevelState = prefs().readInt(progress::LevelKey(MyLoadLevel));
    if (LevelState == 1 && Sprite)
        Sprite->SetSprite(engine().hasBuildIndex(MyLoadLevel) ? "LevelRegular" : "LevelComing");
    // A level that is not built yet cannot be opened either, unlocked or not.
    if (!playable())
        if (Collider* tap = component<Collider>()) tap->enabled = false;
}

bool LoadLevel::playable() const {
    return LevelState == 1 && engine().hasBuildIndex(MyLoadLevel);
}

void LoadLevel::LoadLevelNumber() {
    // The switched-off collider keeps taps away; a press sent by name must not get past it.
    if (!playable()) return;
    if (GameSettings::Instance) GameSettings::Instance->StopLevelAudio();
    PlaceLoadingIndicator(Loading, *this, ScreenCentreInWorld());
    // Only level 1 with playFirstTime still 0 falls through to the story; level 5, or level 1
    // after a stored 1, loads directly.
    if (MyLoadLevel != 1 || playFirstTime != 0) {
        engine().queueScene(MyLoadLevel);
        return;
    }
    prefs().writeInt("StoryScreenBeginReturn", 1);
    // Makes the next creation of this button read 1, so the story is not shown again on later
    // taps.
    prefs().writeInt(kPlayFirstTime, 1);
    engine().queueScene("StoryScreenBegin");
}

ZB_COMPONENT(LoadLevel, f.field("MyLoadLevel", &LoadLevel::MyLoadLevel)
                            .message("LoadLevelNumber", &LoadLevel::LoadLevelNumber))

}  // namespace zb
