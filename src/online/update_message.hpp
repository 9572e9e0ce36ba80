// UpdateMessage: the drop-down pop-up with the server's update message, shown once per version.
#pragma once

#include <string>

#include "platform/object.hpp"
#include "platform/routine.hpp"

namespace zb {

class TextMesh;

class UpdateMessage : public Component {
  public:
    static constexpr const char* kSeenKey = "UpdateMessage";
    // How long the pop-up waits for the settings reply before it gives up on this visit.
    float replyWait = 10;

    bool toggle = false;
    Ref<TextMesh> header, body;
    std::string Version = "0";
    bool ShowOnFirstInstall = false;

    void onFirstFrame() override;
    void ShowWindow();
    void Confirm();
    void CloseWindow();

  private:
    Routine WaitForTheMessage();
    void Apply();
};

}  // namespace zb
