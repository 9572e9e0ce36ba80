// With no title configured, the first online call starts the game's own backend beside the
// player's prefs; a configured title is used as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/online.hpp"
#include "engine/engine_fixture.hpp"
#include "platform/playfab_client.hpp"
#include "pump_until.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

namespace fs = std::filesystem;

// Both tests choose the settings file through an environment variable, install the online layer on
// a bare engine and inspect the client it registers there. This guard sets the variable for the
// length of a test and removes it afterwards, so that one test's path does not reach the next; it
// has to be alive before installOnline() is called.
struct SettingsFile {
    explicit SettingsFile(const std::string& file) { setenv("ZOLBAR_SETTINGS", file.c_str(), 1); }
    ~SettingsFile() { unsetenv("ZOLBAR_SETTINGS"); }
};

TEST(EmbeddedBackend, StartsOnTheFirstCallBesideThePrefs) {
    test::TempDir tmp;
    SettingsFile none(tmp.file("no-settings.json"));
    Engine engine;
    app::installOnline(engine, tmp.file("prefs.sqlite"));
    auto* client = engine.service<playfab::Client>();
    ASSERT_NE(client, nullptr);
    EXPECT_FALSE(fs::exists(tmp.file("backend.sqlite")));  // nothing started for an offline run

    std::optional<playfab::LoginResult> login;
    client->LoginWithCustomID({"device", true, {}}, [&](const auto& r) { login = r; },
                              [](const playfab::PlayFabError& e) { ADD_FAILURE() << e.GenerateErrorReport(); });
    ASSERT_TRUE(test::pumpUntil([&] { test::runFrames(engine, 1); }, [&] { return login.has_value(); }));
    EXPECT_TRUE(login->NewlyCreated);
    EXPECT_TRUE(fs::exists(tmp.file("backend.sqlite")));
    EXPECT_EQ(client->settings().apiHost.rfind("http://127.0.0.1:", 0), 0u);
    EXPECT_TRUE(client->settings().secretKey.empty());  // grants go through the relay
}

TEST(EmbeddedBackend, AConfiguredTitleIsUsedAsItIs) {
    test::TempDir tmp;
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read.
    std::ofstream(tmp.file("settings.json")) << R"({"playfabTitleId": "A1B2", "playfabSecretKey": "KEY"})";
    SettingsFile settings(tmp.file("settings.json"));
    Engine engine;
    app::installOnline(engine, tmp.file("prefs.sqlite"));
    const auto& s = engine.service<playfab::Client>()->settings();
    EXPECT_EQ(s.titleId, "A1B2");
    // The settings name no host; it is built from the title id.
    EXPECT_EQ(s.apiHost, "https://A1B2.playfabapi.com");
    EXPECT_EQ(s.secretKey, "KEY");
}

}  // namespace
}  // namespace zb
