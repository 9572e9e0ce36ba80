// The game's own server: the signed settings request, the update message shown once per version,
// the one-time tournament pop-up and the closing story's buttons.
#include <gtest/gtest.h>

#include <thread>

#include "backend.hpp"
#include "data/store_data.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "online/game_external_data.hpp"
#include "online/server_settings.hpp"
#include "online/story_end_open_touranment.hpp"
#include "online/tournament_info.hpp"
#include "online/update_message.hpp"
#include "platform/browser.hpp"
#include "platform/http_client.hpp"
#include "platform/settings.hpp"
#include "platform/text_mesh.hpp"
#include "platform/tween.hpp"
#include "pump_until.hpp"

namespace zb {
namespace {

using nlohmann::json;

// RFC 1321's own cases, leading zeros, and the lengths around the padding's block edges
// (55 bytes fit the length in one last block, 56 need a second).
TEST(GameServer, Md5SumKeepsLeadingZerosAndPadsAtEveryLength) {
    // RFC 1321 appends one byte and an 8-byte length, so 64 bytes of text need 73 and spill into a
    // second block, while 119 need 128 and fill two blocks exactly. The cases with leading zeros
    // fail if a digest byte below 16 is printed as one hex digit instead of two.
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"jk8ssl", "0000000018e6137ac2caab16074784a6"},
        {"363", "00411460f7c92d2124a67ea0f4cb5f85"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'z'), "b687791f373f9a09b6f18a1d845aecbf"},
        {std::string(56, 'z'), "fa2cae340242b29bd7ded21c7bc11da1"},
        {std::string(64, 'z'), "3ecc49f9d9d6c263b4f0de7fc3f38aed"},
        {std::string(119, 'z'), "caf43ee6c9defaeccfc1d7c24647646e"}};
    for (const auto& [text, digest] : cases)
        EXPECT_EQ(ServerSettings::Md5Sum(text), digest) << text.size() << " bytes";
}

// Each test calls start() first: it sets `server`, which settle() dereferences, and installs the
// services the screens use. popUp() may come before or after settle(), so a test chooses whether
// the window is already waiting when the settings arrive or is created once they are known.
class GameServerScreen : public ::testing::Test {
  protected:
    // May be called again within a test: the backend is replaced and new objects are attached, but
    // the world and its prefs carry over, much like a later launch on the same device. A null
    // `updateMessage` leaves the server with no message to give.
    void start(const std::string& signingKey, json updateMessage = nullptr) {
        server::BackendConfig config;
        config.gameServerSigningKey = "the-signing-key";
        config.updateMessage = updateMessage;
        backend = std::make_unique<server::Backend>(config, ":memory:");
        ASSERT_GT(backend->start(), 0);
        // The engine outlives a second start(), so HTTP and tweens are installed on it only once.
        if (!installed) {
            installHttp(*world.engine);
            installTweens(*world.engine);
            installed = true;
        }
        // Built after the backend has started because it needs its URL. `signingKey` is the
        // client's key, while the server's stays fixed above, so a test can make the two disagree.
        auto settings = std::make_shared<Settings>(Settings::fromText(
            json{{"gameServerUrl", backend->url() + "/game/"}, {"gameServerSigningKey", signingKey},
                 {"androidGameUrl", "https://store.example/zolbar"}}.dump(),
            "test"));
        world.engine->setService<Settings>(settings);
        world.engine->CreateObject("Store").attach<StoreData>();
        world.engine->CreateObject("External").attach<GameExternalData>();
        server = &world.engine->CreateObject("Server").attach<ServerSettings>();
    }
    // The two text children exist before UpdateMessage is attached, so it can find them whenever
    // it looks. The returned reference is good only while the window lives.
    UpdateMessage& popUp() {
        Object& window = world.engine->CreateObject("UpdateMessage");
        for (const char* part : {"Header", "Text"}) world.engine->CreateObject(part, &window).attach<TextMesh>();
        return window.attach<UpdateMessage>();
    }
    void settle() {
        // The result of pumpUntil is not checked here, so a request that never settles shows up in
        // the expectations that follow.
        test::pumpUntil([&] { world.frame(); }, [&] { return server->settingsSettled(); });
        world.run(1);
    }
    test::FrameWorld world;
    bool installed = false;
    std::unique_ptr<server::Backend> backend;
    // Owned by its engine object; a second start() points it at the new one.
    ServerSettings* server = nullptr;
};

TEST_F(GameServerScreen, TheSignedRequestBringsTheUpdateMessage) {
    start("the-signing-key", {{"Header", "New"}, {"Body", "Levels!"}, {"Version", "2"}, {"ShowOnFirstInstall", false}});
    // Checked before any frame has run, so the address is complete as soon as the component is
    // attached. The signature is the MD5 of the key alone.
    EXPECT_EQ(server->urlSettings,
              backend->url() + "/game/settings/settings/signature/" + ServerSettings::Md5Sum("the-signing-key"));
    settle();
    EXPECT_EQ(server->UpdateMessage["Version"], "2");
    EXPECT_FALSE(server->response.empty());
}

TEST_F(GameServerScreen, AWrongSignatureBringsNothing) {
    start("another-key", {{"Version", "2"}});
    settle();
    EXPECT_TRUE(server->response.empty());
    EXPECT_TRUE(server->UpdateMessage.is_null());
    Ref<Object> window(popUp().object());  // held weakly: the pop-up removes itself
    world.run(0.5f);
    EXPECT_FALSE(window);
}

TEST_F(GameServerScreen, AnOrdinaryMessageWaitsForTheNextVersionAfterAFirstInstall) {
    start("the-signing-key", {{"Header", "H"}, {"Body", "B"}, {"Version", "5"}, {"ShowOnFirstInstall", false}});
    UpdateMessage& first = popUp();
    settle();
    // Nothing was seen before and ShowOnFirstInstall is false, so the window stays shut, yet
    // version 5 is still recorded as seen.
    EXPECT_FALSE(first.toggle);
    EXPECT_EQ(world.prefs->readString(UpdateMessage::kSeenKey), "5");

    backend->stop();
    // Without this the key would still hold "5" from the first half, and the same version would
    // not open again.
    world.prefs->writeString(UpdateMessage::kSeenKey, "4");  // an older one was seen
    start("the-signing-key", {{"Header", "H"}, {"Body", "B"}, {"Version", "5"}, {"ShowOnFirstInstall", false}});
    UpdateMessage& second = popUp();
    settle();
    EXPECT_TRUE(second.toggle);
    EXPECT_EQ(world.prefs->readString(UpdateMessage::kSeenKey), "5");
    std::string opened;
    browser::setOpener([&](const std::string& url) { opened = url; });
    second.Confirm();
    // The opener captures a local by reference, so it is removed before that local goes away.
    browser::setOpener(nullptr);
    EXPECT_EQ(opened, "https://store.example/zolbar");
    EXPECT_TRUE(second.toggle);  // the window stays open
}

TEST_F(GameServerScreen, AFirstInstallMessageOpensAndItsButtonOnlyCloses) {
    start("the-signing-key", {{"Header", "Hi"}, {"Body", "B"}, {"Version", "1"}, {"ShowOnFirstInstall", true}});
    UpdateMessage& m = popUp();
    settle();
    ASSERT_TRUE(m.toggle);
    EXPECT_EQ(m.header->shownText(), "Hi");
    bool opened = false;
    browser::setOpener([&](const std::string&) { opened = true; });
    m.Confirm();
    browser::setOpener(nullptr);
    // Unlike the ordinary message above, whose button opens the store page and leaves the window
    // up.
    EXPECT_FALSE(m.toggle);
    EXPECT_FALSE(opened);
}

TEST_F(GameServerScreen, TheTournamentInfoOpensByItselfOnce) {
    start("the-signing-key");
    auto& first = world.engine->CreateObject("Info").attach<TournamentInfo>();
    world.frame();
    EXPECT_TRUE(first.toggle);
    EXPECT_TRUE(StoreData::Instance->ShowedTournamentInfo());
    // The flag must reach the saved text as well as memory, where it is stored as the string
    // "True".
    EXPECT_NE(world.prefs->readString("StoreData").find(R"("ShowedTournamentInfo": "True")"), std::string::npos);
    auto& again = world.engine->CreateObject("Info2").attach<TournamentInfo>();
    world.frame();
    EXPECT_FALSE(again.toggle);
}

TEST_F(GameServerScreen, TheClosingStoryOpensTheEndlessModeOnce) {
    start("the-signing-key");
    auto& buttons = world.engine->CreateObject("Buttons").attach<StoryEndOpenTouranment>();
    StoreData::Instance->EndlessModeOpen(true);
    buttons.GoToTournament();
    // This also shows that setting EndlessModeOpen does not save by itself; the write below comes
    // from GoToTournament finding the mode closed.
    EXPECT_FALSE(world.prefs->has("StoreData"));  // already open: nothing saved
    StoreData::Instance->EndlessModeOpen(false);
    buttons.GoToTournament();
    EXPECT_NE(world.prefs->readString("StoreData").find(R"("EndlessModeOpen": "True")"), std::string::npos);
}

TEST(Browser, OpensOnlyWebPages) {
    std::vector<std::string> opened;
    browser::setOpener([&](const std::string& url) { opened.push_back(url); });
    // Of the five, only the http and https addresses may reach the opener, in call order; the
    // file, script and empty ones are dropped without a call.
    for (const char* url : {"https://a.example/", "http://b.example/", "file:///etc/passwd", "javascript:x", ""})
        browser::OpenURL(url);
    browser::setOpener(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://a.example/", "http://b.example/"}));
}

}  // namespace
}  // namespace zb
