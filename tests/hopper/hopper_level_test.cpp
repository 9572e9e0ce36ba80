/*
 * Checks the tap-to-fly levels around the hero: pipe placing, pausing, what a finish or a death
 * stores and shows, book counting and the camera. Tests that need a level's own objects load the
 * whole level through LevelRun; the others use the smaller HopperScene, attaching StoreData,
 * WindowSpy or EndlessHighScore where they need them, or a bare component. Results are read from
 * the components, the scene's objects and the Prefs service, which holds records as JSON text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/game_session.hpp"
#include "core/record.hpp"
#include "data/store_data.hpp"
#include "endless/endless_high_score.hpp"
#include "hopper/game_camera_hopper.hpp"
#include "hopper/hopper_scene.hpp"
#include "hopper/manager_hopper.hpp"
#include "input/tap_message.hpp"
#include "platform/registry.hpp"
#include "platform/screen_image.hpp"
#include "scenario/run_zolbar.hpp"
#include "scenario/session_run.hpp"

namespace zb {

// Stands in for the announcement window: counts the times it is shown.
struct WindowSpy : Component {
    int shown = 0;
    void ShowWindow() { ++shown; }
};
// Registered with its message name, so that ShowWindow can be reached by name on the object that
// carries the spy.
ZB_COMPONENT(WindowSpy, f.message("ShowWindow", &WindowSpy::ShowWindow));

namespace {

using test::HopperScene;

// A Hopper level loaded as the game loads it, one frame in.
struct LevelRun : test::SessionRun {
    // The level number, written as text, is the scene's name; the seed decides the pipe heights.
    explicit LevelRun(int level, uint64_t seed = 1) : SessionRun(std::to_string(level), seed) {}
};

TEST(RandomPipesHopper, NinePipesAtFixedPlacesWithFreshHeightsEachRun) {
    std::set<int> heights;
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        LevelRun run(10, seed);
        std::vector<Vec3> pipes;
        for (Object* o : run.engine().roots())
            if (o->name == "Pipe(Clone)") pipes.push_back(o->transform.position());
        ASSERT_EQ(pipes.size(), 9u);
        for (size_t k = 0; k < pipes.size(); ++k) {
            // Places run from 1000 to 8200 in steps of 900. The index matches only because roots()
            // is expected to list the pipes in the order of their places.
            EXPECT_FLOAT_EQ(pipes[k].x, 1000 + 900.0f * k);
            EXPECT_GE(pipes[k].y, -54);
            EXPECT_LE(pipes[k].y, 135);
            heights.insert(static_cast<int>(pipes[k].y));
        }
        ASSERT_TRUE(ScoreHopper::Instance);
        EXPECT_EQ(ScoreHopper::Instance->MaxBooksNum, 18);
        EXPECT_EQ(ScoreHopper::Instance->MaxBooks, "18");
        // The counter's maximum, its text and the books really in the scene must agree: 18 books
        // for 9 pipes.
        EXPECT_EQ(run.engine().findAllByTag("Book").size(), 18u);
    }
    // One run can give at most 9 different heights, so passing 20 needs heights that change with
    // the seed.
    EXPECT_GT(heights.size(), 20u);  // 54 draws from 190 heights
}

TEST(ManagerHopper, PAndThePauseButtonPauseAndResume) {
    LevelRun run(10);
    ScreenImage* button = run.engine().find("GUI/PauseButton")->component<ScreenImage>();
    ASSERT_NE(button, nullptr);
    // One full key stroke over two frames. The release matters: without it the next call would not
    // be a new press.
    auto key = [&] {
        run.feed = [](InputState& in) { in.onKey("p", true); };
        run.frame();
        run.feed = [](InputState& in) { in.onKey("p", false); };
        run.frame();
    };
    key();
    EXPECT_EQ(run.engine().time.timeScale, 0);
    // The picture shows what the next press will do: Play while paused, Pause while running.
    EXPECT_EQ(button->texture, "Images/Gui/Play");
    key();
    EXPECT_EQ(run.engine().time.timeScale, 1);
    EXPECT_EQ(button->texture, "Images/Gui/Pause");
    // A touch on the button does the same.
    const Rect r = button->screenRect();
    // The tap goes to the middle of the button, with y flipped because touches and screenRect()
    // measure it from opposite edges. The game was running again, so this third toggle pauses it.
    run.feed = [&](InputState& in) { in.onTap(r.x + r.width / 2, 720 - (r.y + r.height / 2)); };
    run.frame();
    EXPECT_EQ(run.engine().time.timeScale, 0);
    EXPECT_EQ(button->texture, "Images/Gui/Play");
}

TEST(ManagerHopper, TheFirstFinishOpensTheEndlessModeAndShowsTheWindowOnce) {
    HopperScene s;
    auto& store = s.engine.find("MainScripts")->attach<StoreData>();
    // The spy takes the name of the announcement object, so the manager's message lands on it.
    auto& spy = s.engine.CreateObject("OpenEndlessMessage").attach<WindowSpy>();
    s.frame();
    ASSERT_FALSE(store.EndlessModeOpen());
    s.manager->StartMenuEnd();
    // 240 frames are 4 s, short of the wait; the 120 below bring it to 6 s, past it.
    s.frame(4 * 60);  // the end routine waits 5 s of game time
    EXPECT_EQ(spy.shown, 0);
    s.frame(2 * 60);
    EXPECT_EQ(spy.shown, 1);
    EXPECT_TRUE(store.EndlessModeOpen());
    // The open mode must also be in the stored record, not just in the component's memory.
    EXPECT_TRUE(Record::parse(s.engine.service<Prefs>()->readString("StoreData"))
                    .getBool("EndlessModeOpen"));
    s.manager->StartMenuEnd();  // a later finish
    // Long enough for a second end routine to run out, so an unchanged count means it showed
    // nothing.
    s.frame(6 * 60);
    EXPECT_EQ(spy.shown, 1);
}

TEST(ManagerHopper, ALevelsAnnouncementDropsInAndItsCloseButtonSendsItBack) {
    for (int level : {10, 20}) {
        SCOPED_TRACE(level);
        LevelRun run(level);
        Object* window = run.engine().find("OpenEndlessMessage");
        ASSERT_NE(window, nullptr);
        // Taken before the finish, as the place the window must return to after Close.
        const float closed = window->transform.position().y;
        ManagerHopper::Instance->StartMenuEnd();
        // Seven seconds cover the 5 s wait and the drop that follows it.
        run.frame(7 * 60);
        EXPECT_NEAR(window->transform.position().y, 335, 1);  // the open height of such windows
        run.engine().find("OpenEndlessMessage/Close")->component<TapMessage>()->Send();
        run.frame(60);
        EXPECT_NEAR(window->transform.position().y, closed, 1);
    }
}

TEST(ManagerHopper, AnEndlessDeathKeepsTheBestOfScorePlusDistance) {
    struct Case {
        const char* name;
        // The record is compared as exact text. The equal case has unusual spacing, so even
        // rewriting the same score of 250 would show up as a change.
        const char* stored;  // "" for none
        int score, distance;
        const char* after;
    } cases[] = {
        {"a first result is written", "", 200, 50, R"({"Score": "250"})"},
        {"a better one replaces it", R"({"Score": "100"})", 200, 50, R"({"Score": "250"})"},
        {"an equal one leaves the record as it is", R"({ "Score":"250" })", 200, 50,
         R"({ "Score":"250" })"},
        {"a worse one too", R"({"Score": "900"})", 200, 50, R"({"Score": "900"})"},
        {"an unreadable record counts as 0", R"({"Score": "many"})", 1, 0, R"({"Score": "1"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HopperScene s;
        s.manager->endless = true;
        Prefs& prefs = *s.engine.service<Prefs>();
        // Stored before the first frame, so the record is there when the scene's components start.
        // With an empty string nothing is written and the key stays absent.
        if (*c.stored) prefs.writeString("EndlessData", c.stored);
        s.frame();
        s.score->score = c.score;
        s.score->distance = c.distance;
        s.manager->StartMenuDead();
        EXPECT_EQ(prefs.readString("EndlessData"), c.after);
    }
}

TEST(ManagerHopper, AnEndlessDeathGoesThroughTheScenesHighScore) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "the mode is open" : "the mode is locked: the high score sleeps");
        HopperScene s;
        s.manager->endless = true;
        // With the mode locked the death must leave both the component's score at 0 and the record
        // empty: the manager may not fall back on writing the 250 itself.
        s.engine.find("MainScripts")->attach<StoreData>().EndlessModeOpen(open);
        auto& high = s.engine.CreateObject("EndlessHighScore").attach<EndlessHighScore>();
        s.frame();
        s.score->score = 200;
        s.score->distance = 50;
        s.manager->StartMenuDead();
        EXPECT_EQ(high.score, open ? 250 : 0);
        EXPECT_EQ(s.engine.service<Prefs>()->readString("EndlessData"), open ? R"({"Score": "250"})" : "");
    }
}

TEST(ScoreHopper, OneLifeHeartsAndNoBooksBanked) {
    HopperScene s;
    s.frame();
    EXPECT_EQ(s.score->life, 1);
    // One book here and two on the next line make 3 on the level's counter, while the stored
    // balance stays at 0.
    s.score->CollectBook();
    s.score->AddBooks(2);
    EXPECT_EQ(s.score->books, 3);
    EXPECT_EQ(s.engine.service<Prefs>()->readInt("TotalBooks"), 0);
}

TEST(GameCameraHopper, LooksFurtherDownTheHigherTheHeroFlies) {
    // Needs no scene or engine, because holdFor() is asked about a height directly. The pairs sit
    // on each side of a step: 150 still gives 0.3 and 151 gives 0.5, so the upper bounds belong to
    // the lower band.
    GameCameraHopper camera;
    const std::pair<float, float> cases[] = {{0, 0.3f},   {150, 0.3f}, {151, 0.5f}, {300, 0.5f},
                                             {301, 0.6f}, {400, 0.6f}, {401, 0.7f}, {2000, 0.7f}};
    for (auto [height, hold] : cases) EXPECT_FLOAT_EQ(camera.holdFor(height), hold) << height;
}

}  // namespace
}  // namespace zb
