// The desktop's advertisements: a few seconds of the game's own art over the whole screen, with
// a count-down and a skip button, shown over whatever screen is current and kept across scene
// loads (the buttons that ask for an advertisement load the next scene at once). While it shows,
// the game below gets no input and its sound pauses. The end of the count-down reports a
// finished advertisement, the skip button or Escape a skipped one; nothing goes over the network.
#pragma once

#include <string>

#include "platform/advertising.hpp"
#include "platform/object.hpp"

namespace zb {
class Engine;
class InputState;
class TextMesh;
}  // namespace zb

namespace zb::ads {

class HouseService : public Service {
  public:
    static constexpr const char* kPrefab = "Prefabs/Ads/HouseAdvertisement";
    static constexpr float kSeconds = 5;

    explicit HouseService(Engine& engine, float seconds = kSeconds) : engine_(engine), seconds_(seconds) {}

    void Initialize(const std::string& gameId, bool testMode) override;
    void Show(const std::string& placementId) override;
    bool showing() const { return !placement_.empty(); }

    // Each frame, before the game reads its input: counts down, takes a press on the skip button
    // or Escape, and while the advertisement shows keeps the frame's input from the game.
    void frame(InputState& in);

  private:
    void end(ShowResult result);
    bool skipPressed(const InputState& in) const;
    void showCount();

    Engine& engine_;
    float seconds_;
    std::string placement_;  // the placement on screen; empty when none is
    float left_ = 0;
    int shownCount_ = -1;
    Ref<Object> overlay_;
    Ref<Object> skip_;
    Ref<TextMesh> count_, countShadow_;
};

}  // namespace zb::ads
