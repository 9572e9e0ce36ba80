/*
 * Runs one advertisement at a time as an overlay spawned from a prefab, with a non-empty
 * placement_ as the mark that one is on. Show() spawns the overlay, pauses the audio and starts
 * the count; frame() must then be called once per frame to move it on. Once started, an
 * advertisement leaves through end(), which undoes that set-up and reports the result to the
 * listeners.
 */
#include "platform/house_advertisement.hpp"

#include <cmath>

#include "platform/audio.hpp"
#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/input.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/text_mesh.hpp"

namespace zb::ads {

namespace {

// Where the advertisement's own camera looks: far from anything a scene places.
constexpr Vec3 kOverlayAt{0, -100000, 0};
constexpr Vec2 kSkipHalfSize{105, 42};  // the skip button's picture

// Null when the prefab has no object at that path; callers then go without that part.
Object* child(Object& root, std::string_view path) {
    Transform* t = root.transform.find(path);
    return t ? &t->object() : nullptr;
}

}  // namespace

void HouseService::Initialize(const std::string&, bool) {}

// A refused call still sends OnFinished with Failed after OnError, so a caller waiting for the
// result gets one.
void HouseService::Show(const std::string& placementId) {
    if (showing()) {
        notify([](Listener& l) { l.OnError("An advertisement is already showing"); });
        notify([&](Listener& l) { l.OnFinished(placementId, ShowResult::Failed); });
        return;
    }
    Prefab prefab = resources::loadPrefab(kPrefab);
    Object* overlay = prefab ? engine_.spawn(prefab, kOverlayAt) : nullptr;
    if (!overlay) {
        notify([](Listener& l) { l.OnError("The advertisement cannot be shown"); });
        notify([&](Listener& l) { l.OnFinished(placementId, ShowResult::Failed); });
        return;
    }
    engine_.keepAcrossLoads(*overlay);
    overlay_ = overlay;
    skip_ = child(*overlay, "Skip");
    Object* count = child(*overlay, "Countdown");
    Object* shadow = child(*overlay, "CountdownShadow");
    count_ = count ? count->component<TextMesh>() : nullptr;
    countShadow_ = shadow ? shadow->component<TextMesh>() : nullptr;
    placement_ = placementId;
    left_ = seconds_;
    // No count is -1, so the showCount() below writes the text even if the last advertisement
    // stopped on the same number.
    shownCount_ = -1;
    showCount();
    if (Audio* audio = engine_.service<Audio>()) audio->setPaused(true);
    log::info("Advertisement {} shows for {} seconds", placementId, seconds_);
    notify([&](Listener& l) { l.OnStarted(placementId); });
}

void HouseService::frame(InputState& in) {
    if (!showing()) return;
    if (!overlay_) {
        end(ShowResult::Failed);  // something took the screen away
        return;
    }
    // Read the press before withhold(), which takes the input away from whoever reads it next.
    const bool skipped = skipPressed(in);
    in.withhold();
    if (skipped) {
        end(ShowResult::Skipped);
        return;
    }
    left_ -= engine_.time.realDelta;
    if (left_ <= 0) {
        end(ShowResult::Finished);
        return;
    }
    showCount();
}

// Needs a live overlay_, which frame() checks first. Without a skip button or camera in the
// prefab, Escape still works.
bool HouseService::skipPressed(const InputState& in) const {
    if (in.keyPressed("escape")) return true;
    if (!skip_) return false;
    const Object* cameraObject = child(*overlay_, "Camera");
    const Camera* camera = cameraObject ? cameraObject->component<Camera>() : nullptr;
    if (!camera) return false;
    const Vec3 at = skip_->transform.position();
    const Vec3 scale = skip_->transform.worldScale();
    // Opposite corners of the picture are projected to get the touch area: at scale 1 it spans 210
    // by 84 world units around the button's position.
    const Vec3 low = camera->toScreen(
        {at.x - kSkipHalfSize.x * scale.x, at.y - kSkipHalfSize.y * scale.y, at.z});
    const Vec3 high = camera->toScreen(
        {at.x + kSkipHalfSize.x * scale.x, at.y + kSkipHalfSize.y * scale.y, at.z});
    const Rect button{low.x, low.y, high.x - low.x, high.y - low.y};
    // Only a touch that begins on the button counts, so a finger already held down does not skip.
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began && button.contains(t.position)) return true;
    return false;
}

void HouseService::showCount() {
    // Rounded up: 4.2 seconds left reads 5, and 0 is not reached because frame() ends the
    // advertisement first. The text is rebuilt only when this number changes.
    const int whole = static_cast<int>(std::ceil(left_));
    if (whole == shownCount_) return;
    shownCount_ = whole;
    const std::string text = "Reward in " + std::to_string(whole);
    for (TextMesh* t : {count_.get(), countShadow_.get()}) {
        if (!t) continue;
        t->text = text;
        t->Commit();
    }
}

void HouseService::end(ShowResult result) {
    const std::string placement = std::move(placement_);
    // A moved-from string may hold anything; clearing it makes showing() false.
    placement_.clear();
    if (overlay_) engine_.destroy(overlay_.get());
    overlay_ = nullptr;
    if (Audio* audio = engine_.service<Audio>()) audio->setPaused(false);
    log::info("Advertisement {} {}", placement, result == ShowResult::Finished ? "finished" : result == ShowResult::Skipped ? "skipped" : "failed");
    // Last, when all state is reset, so a listener may call Show() again from here.
    notify([&](Listener& l) { l.OnFinished(placement, result); });
}

}  // namespace zb::ads
