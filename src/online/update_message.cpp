/*
 * Waits for the server's settings, then decides whether to show the player an update message.
 * onFirstFrame finds the two text fields and starts the waiting routine, which hands over to
 * Apply; Apply fills the texts and either destroys the object, stays quiet or opens the drop-down.
 * The version last seen is kept in the prefs under kSeenKey, and comparing it with the record's
 * version keeps one message from opening at every visit.
 */
#include "online/update_message.hpp"

#include "core/drop_down_window.hpp"
#include "data/game_settings.hpp"
#include "online/game_external_data.hpp"
#include "online/server_settings.hpp"
#include "platform/browser.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {
// A missing key or a value that is not a string gives an empty string, because get would throw on
// the wrong type.
std::string textOf(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

void UpdateMessage::onFirstFrame() {
    if (Object* h = engine().find("UpdateMessage/Header")) header = h->component<TextMesh>();
    if (Object* t = engine().find("UpdateMessage/Text")) body = t->component<TextMesh>();
    startRoutine(WaitForTheMessage());
}

// The settings reply comes a moment after the screen opens; the record is read once it is in.
Routine UpdateMessage::WaitForTheMessage() {
    float waited = 0;
    // Counts nominal 0.1 s steps, so a replyWait of 10 gives up after about a hundred; Apply then
    // runs with whatever the settings hold.
    while (ServerSettings::Instance && !ServerSettings::Instance->settingsSettled() && waited < replyWait) {
        co_await wait(0.1f);
        waited += 0.1f;
    }
    Apply();
}

void UpdateMessage::Apply() {
    const ServerSettings* server = ServerSettings::Instance.get();
    if (!server || !server->UpdateMessage.is_object()) {
        engine().destroy(&object());
        return;
    }
    const nlohmann::json& record = server->UpdateMessage;
    if (header) {
        header->text = textOf(record, "Header");
        header->Commit();
    }
    if (body) {
        body->text = textOf(record, "Body");
        body->Commit();
    }
    Version = textOf(record, "Version");
    auto first = record.find("ShowOnFirstInstall");
    ShowOnFirstInstall = first != record.end() && first->is_boolean() && first->get<bool>();
    // An ordinary update is not news to a player who has just installed the game.
    if (prefs().readString(kSeenKey, "0") == "0" && !ShowOnFirstInstall) prefs().writeString(kSeenKey, Version);
    // With "0" stored, version "1.4" and the flag false, "1.4" has just been stored, so nothing
    // opens; with the flag true "0" is still stored and the window opens.
    if (prefs().readString(kSeenKey, "0") != Version) ShowWindow();
}

void UpdateMessage::ShowWindow() {
    // Recorded before opening, so quitting with the window up still counts as seen.
    prefs().writeString(kSeenKey, Version);
    log::info("Show Window");
    const float height = GameSettings::Instance ? static_cast<float>(GameSettings::Instance->WindowHeightPolania)
                                                : DropDownWindow::kDefaultOpenHeight;
    DropDownWindow::Toggle(object(), toggle, height);
}

void UpdateMessage::Confirm() {
    if (ShowOnFirstInstall) return CloseWindow();
    // Only the store page of the game's own configuration, never an address from the server.
    if (GameExternalData::Instance && !GameExternalData::Instance->AndroidGameUrl.empty())
        browser::OpenURL(GameExternalData::Instance->AndroidGameUrl);
}

void UpdateMessage::CloseWindow() { DropDownWindow::Close(object(), toggle); }

ZB_COMPONENT(UpdateMessage, f.field("replyWait", &UpdateMessage::replyWait)
                                .message("ShowWindow", &UpdateMessage::ShowWindow)
                                .message("Confirm", &UpdateMessage::Confirm)
                                .message("CloseWindow", &UpdateMessage::CloseWindow));

}  // namespace zb
