// ServerSettings: the game's own server — one signed settings request when created, the reply
// kept; the share and post texts, the advertising settings and the start-tap counter.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/object.hpp"

namespace zb {

class ServerSettings : public Component {
  public:
    static inline Ref<ServerSettings> Instance;

    nlohmann::json settingsFromServer;
    std::string response;
    std::string secretKey;  // the signing key (a setting)
    std::string urlBooks;
    std::string urlSettings;
    std::vector<std::string> ShareTextDefault{""};
    std::vector<std::string> FacebookPostsEndDefault{"", ""};
    std::vector<std::string> FacebookPostsDeadDefault{"", ""};
    std::vector<std::string> FacebookPostsMainDefault{"", ""};
    nlohmann::json Urls;
    // The update-message record, from the settings reply's "UpdateMessage" member.
    nlohmann::json UpdateMessage;
    std::vector<std::string> ShareText, FacebookPostsEnd, FacebookPostsDead, FacebookPostsMain;
    std::string FacebookPostLink;
    std::string FacebookPostLinkName = "Zolbar Game";
    std::string FacebookPostPictureURL;
    std::string FacebookPostDescription;
    std::string ShowAds = "CHARTBOOST";
    int ChartBoostNumber = 5;
    // The start-tap counter of the server settings last created. It outlives their scene (the
    // main screen): the taps it counts come in the levels loaded after it.
    static inline int AdCount = 0;
    nlohmann::json AddBooks;

    // The settings request has been answered or has failed (or was never sent).
    bool settingsSettled() const { return settled_; }

    void onCreate() override;
    void AddAdCount() { ++AdCount; }
    // A start tap: counted once server settings have been created in this run of the game.
    static void CountStartTap() {
        if (created_) ++AdCount;
    }
    void UserAddBooks() {}
    // The MD5 digest of the UTF-8 bytes as 32 lower-case hex digits.
    static std::string Md5Sum(const std::string& text);

  private:
    static inline bool created_ = false;
    bool settled_ = false;
};

// The game server's base address (a setting, ending in "/"); empty when there is none.
std::string gameServerBase();

}  // namespace zb
