// The loading picture of the shipped menus: every scene that carries the loading screen names a
// picture that loads, and pressing a button that changes the scene covers the screen with it in
// that frame (the real program's screenshot).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "own_display.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

const std::string kAssets = std::string(ZOLBAR_SOURCE_DIR) + "/assets/";

void collectLoadingScreens(const nlohmann::json& object, std::vector<std::string>& pictures) {
    for (const auto& c : object.value("components", nlohmann::json::array()))
        if (c.value("type", "") == "LoadingScreen") pictures.push_back(c.value("loadingTexture", ""));
    for (const auto& child : object.value("children", nlohmann::json::array())) collectLoadingScreens(child, pictures);
}

TEST(LoadingPicture, EveryShippedSceneWithALoadingScreenNamesAPictureThatExists) {
    const auto build = nlohmann::json::parse(std::ifstream(kAssets + "scenes/build.json"));
    int screens = 0;
    for (const auto& scene : build["scenes"]) {
        const std::string file = scene.get<std::string>();
        if (!file.ends_with(".scene.json")) continue;
        std::vector<std::string> pictures;
        const auto data = nlohmann::json::parse(std::ifstream(kAssets + file));
        for (const auto& o : data["objects"]) collectLoadingScreens(o, pictures);
        for (const std::string& picture : pictures) {
            ++screens;
            EXPECT_FALSE(picture.empty()) << file << " sets no loading picture";
            EXPECT_TRUE(std::filesystem::exists(kAssets + "Resources/" + picture + ".svg"))
                << file << ": " << picture;
        }
    }
    EXPECT_GE(screens, 5);
}

// The colour of a window pixel of a screenshot, as 0xRRGGBB.
uint32_t pixel(const std::string& png, int x, int y) {
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0xFFFFFFFF;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    const uint32_t p = static_cast<uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x] & 0xFFFFFF;
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(loaded);
    return p;
}

TEST(LoadingPicture, PressingPlayOnTheMainScreenCoversTheScreenWithThePicture) {
    test::OwnDisplay display;
    test::TempDir tmp;
    const std::string replay = tmp.file("play.jsonl"), png = tmp.file("shot.png");
    // The tap's release on PLAY asks for the level grid; that frame draws the picture.
    std::ofstream(replay) << R"({"frame": 10, "type": "tap", "x": 640, "y": 330})" << "\n";
    auto run = test::runZolbar({"--prefs", tmp.file("p.sqlite"), "--scene", "MainScreen", "--input", replay,
                                "--frames", "13", "--screenshot", png, "--at-frame", "11"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(run.err.find("INFO scene LevelsMenu loaded"), std::string::npos) << run.err;
    // The picture's night at the corners and at the middle's edges, where the main screen
    // shows its sky and meadow.
    for (auto [x, y] : {std::pair{5, 5}, std::pair{1274, 5}, std::pair{5, 714}, std::pair{1274, 714}, std::pair{40, 360}})
        EXPECT_EQ(pixel(png, x, y), 0x2B2233u) << "at " << x << ", " << y;
}

}  // namespace
}  // namespace zb
