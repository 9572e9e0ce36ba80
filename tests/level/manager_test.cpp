// Manager and MissionLoader: the unlock key, the top-score mark and the stars at the end of a
// level, the end and death menus in time, the count-down, and the leave and restart keys.
#include <gtest/gtest.h>

#include "data/level_progress.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "input/script_controls.hpp"
#include "level/manager.hpp"
#include "level/mission_loader.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/colliders.hpp"
#include "platform/text_mesh.hpp"
#include "world/end_level_trigger.hpp"

namespace zb {
namespace {

using test::FrameWorld;

// Looks in the scene that is current at the time of the call. Hidden objects are found too, so a
// menu's text can be checked before the menu opens.
std::string shown(const char* path) {
    Object* o = Engine::current().find(path);
    return o && o->component<TextMesh>() ? o->component<TextMesh>()->shownText() : "<none>";
}

// An object that is not found counts as inactive.
bool active(const char* path) {
    Object* o = Engine::current().find(path);
    return o && o->isLive();
}

// Searching backwards from position 0 can match only at the start, so the prefix Level does not
// pick up TopScoreLevel8.
std::vector<std::string> keysStartingWith(const Prefs& p, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : p.entries())
        if (e.key.rfind(prefix, 0) == 0) out.push_back(e.key);
    return out;
}

// Each start loads a scene and fetches all four pointers again; those from an earlier start must
// not be used after it. A test may call start several times, and the preferences carry over unless
// they are erased.
class ManagerTest : public ::testing::Test {
  protected:
    void start(int scene) {
        ASSERT_TRUE(w.load(scene));
        Object& hero = w.engine->CreateObject("Player");
        pc = &hero.attach<PlayerController>();
        // Hero and controls are switched off before the first step, so their own updates don't
        // disturb the fields that the tests set and read.
        pc->enabled = false;
        controls = &w.engine->find("GUI")->attach<ScriptControls>();
        controls->enabled = false;
        w.step();
        m = Manager::Instance.get();
        s = Score::Instance.get();
        ASSERT_TRUE(m && s);
    }
    FrameWorld w;
    Manager* m = nullptr;
    Score* s = nullptr;
    PlayerController* pc = nullptr;
    ScriptControls* controls = nullptr;
};

// Only the unlock key is padded to two digits: 9 gives Level09 and 10 gives Level10. Stars missing
// from a mission record read as false, and broken JSON gives three false values instead of an
// error.
TEST(LevelProgressKeys, TwoDigitUnlockKeysAndPlainMissionKeys) {
    EXPECT_EQ(progress::LevelKey(1), "Level01");
    EXPECT_EQ(progress::LevelKey(3), "Level03");
    EXPECT_EQ(progress::LevelKey(9), "Level09");
    EXPECT_EQ(progress::LevelKey(10), "Level10");
    EXPECT_EQ(progress::LevelKey(30), "Level30");
    EXPECT_EQ(progress::MissionKey(3), "Mission3");
    EXPECT_EQ(progress::TopScoreKey(3), "TopScoreLevel3");
    EXPECT_EQ(progress::ParseMission(R"({"Star2": "True"})"), (std::array<bool, 3>{0, 1, 0}));
    EXPECT_EQ(progress::ParseMission("{broken"), (std::array<bool, 3>{0, 0, 0}));
}

TEST_F(ManagerTest, FinishingALevelUnlocksTheNextUnderItsTwoDigitKey) {
    struct Case {
        int level;
        const char* key;
    };
    // Levels 8 and 9 sit on either side of the change from a padded to an unpadded number.
    for (const Case& c :
         {Case{1, "Level02"}, Case{8, "Level09"}, Case{9, "Level10"}, Case{10, "Level11"}}) {
        w.prefs->eraseAll();
        start(c.level);
        EXPECT_EQ(m->CurrentLevel, c.level);
        m->StartMenuEnd();
        // The whole list is compared, so writing any further Level key, such as the finished
        // level's own, would fail.
        EXPECT_EQ(keysStartingWith(*w.prefs, "Level"), std::vector<std::string>{c.key}) << c.level;
        EXPECT_EQ(w.prefs->readInt(c.key), 1);
        EXPECT_FALSE(controls->hideControls);  // the on-screen buttons go
    }
}

// The level's top score is 100, so 99 leaves no mark, while 100 and 101 do: reaching it is enough.
TEST_F(ManagerTest, TopScoreMarkFromTheTopScoreUp) {
    for (int score : {99, 100, 101}) {
        w.prefs->eraseAll();
        start(8);
        ASSERT_EQ(s->topScore, 100);
        s->score = score;
        m->StartMenuEnd();
        EXPECT_EQ(w.prefs->has("TopScoreLevel8"), score >= 100) << score;
    }
}

TEST_F(ManagerTest, EndMenuCountsUpAfterFiveSecondsAndMergesTheStars) {
    struct Case {
        const char* stored;
        int books, halas, life;
        const char* record;
        bool star1, star2, star3;  // shown on the end menu: this run's stars only
    };
    // A run earns Star1 with 4 books, Star2 with 2 halas and Star3 with life above 0. The saved
    // record also keeps stars won earlier: in the second case 1 hala earns no Star2, but the
    // stored one stays True while the menu hides it.
    const Case cases[] = {
        {"", 4, 2, 3, R"({"Star1": "True", "Star2": "True", "Star3": "True"})", true, true, true},
        {R"({"Star1": "False", "Star2": "True", "Star3": "False"})", 4, 1, 1,
         R"({"Star1": "True", "Star2": "True", "Star3": "True"})", true, false, true},
        {"", 3, 2, 0, R"({"Star1": "False", "Star2": "True", "Star3": "False"})", false, true,
         false},
        {R"({"Star3": "True"})", 0, 0, -1,
         R"({"Star1": "False", "Star2": "False", "Star3": "True"})", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        w.prefs->eraseAll();
        if (*c.stored) w.prefs->writeString("Mission3", c.stored);
        start(3);
        s->books = c.books;
        s->halas = c.halas;
        s->life = c.life;
        s->score = 120;
        m->StartMenuEnd();
        // 4.9 and then 0.2 seconds straddle the five-second wait. Until the menu opens, the stored
        // record must be unchanged.
        w.run(4.9f);
        EXPECT_FALSE(active("MenuEnd"));
        EXPECT_EQ(w.prefs->readString("Mission3"), c.stored);
        w.run(0.2f);
        EXPECT_TRUE(active("MenuEnd"));
        EXPECT_EQ(shown("EndScore"), "Score: 120");
        EXPECT_EQ(shown("EndBooksCount"), std::to_string(c.books) + "/4");
        EXPECT_EQ(shown("EndHalasCount"), std::to_string(c.halas) + "/2");
        EXPECT_EQ(w.prefs->readString("Mission3"), c.record);
        // The loader's copy in memory must match what was just saved.
        EXPECT_EQ(MissionLoader::Instance->missionsText, c.record);
        EXPECT_EQ(active("MenuEnd/EndStar1"), c.star1);
        EXPECT_EQ(active("MenuEnd/EndStar2"), c.star2);
        EXPECT_EQ(active("MenuEnd/EndStar3"), c.star3);
    }
}

// The controls are told to leave at once, while the menu opens between 2.4 and 2.6 seconds later.
TEST_F(ManagerTest, DeathMenuOpensAfterTheButtonsSlideAway) {
    start(5);
    m->StartMenuDead();
    EXPECT_FALSE(controls->hideControls);
    w.run(2.4f);
    EXPECT_FALSE(active("MenuDead"));
    w.run(0.2f);
    EXPECT_TRUE(active("MenuDead"));
    EXPECT_FALSE(active("MenuEnd"));
}

TEST_F(ManagerTest, EndlessDeathMenuShowsTheResult) {
    start(FrameWorld::kEndless);
    s->score = 10;
    s->distance = 24;
    s->books = 3;
    m->StartMenuDead();
    // The score shown is score plus distance, 10 + 24 = 34; books are listed but not added. The
    // texts are filled in at once, before the menu becomes visible.
    EXPECT_EQ(shown("MenuEndless/Score"), "34");
    EXPECT_EQ(shown("MenuEndless/Distance"), "24 M");
    EXPECT_EQ(shown("MenuEndless/Books"), "3");
    EXPECT_EQ(shown("MenuEndless/HiScore"), "Best: 900");
    EXPECT_FALSE(active("MenuEndless"));
    w.run(2.6f);
    EXPECT_TRUE(active("MenuEndless"));
}

// Each number stays for about 1.5 seconds: the checks fall at 1.45, 1.55, 3.05 and 4.65 seconds.
// The hero stays paused until the last number is gone, and the counter returns to 3 for the next
// use.
TEST_F(ManagerTest, CountDownShowsThreeTwoOneThenLetsTheHeroGo) {
    start(2);
    pc->pause = true;
    m->StartCountDown();
    EXPECT_TRUE(active("CountDown"));
    EXPECT_EQ(shown("CountDown"), "3");
    w.run(1.45f);
    EXPECT_EQ(shown("CountDown"), "3");
    w.run(0.1f);
    EXPECT_EQ(shown("CountDown"), "2");
    w.run(1.5f);
    EXPECT_EQ(shown("CountDown"), "1");
    EXPECT_TRUE(pc->pause);
    w.run(1.6f);
    EXPECT_FALSE(active("CountDown"));
    EXPECT_FALSE(pc->pause);
    EXPECT_EQ(m->countDownNum, 3);
}

TEST_F(ManagerTest, CountDownStopsWhenAMenuOpens) {
    start(2);
    pc->pause = true;
    m->StartCountDown();
    w.run(1.6f);
    ASSERT_EQ(shown("CountDown"), "2");
    // The menu is made visible directly, without StartMenuDead, so its visibility alone must stop
    // the count at its next step.
    m->MenuDead->setLive(true);
    w.run(1.5f);
    EXPECT_FALSE(active("CountDown"));
    EXPECT_EQ(shown("CountDown"), "3");
    EXPECT_EQ(m->countDownNum, 3);
    w.run(3);
    EXPECT_TRUE(pc->pause);  // a cancelled count-down never lets go
}

TEST_F(ManagerTest, EscapeLeavesAndRestartReloadsTheLevel) {
    start(6);
    w.input->postKey("escape", true);
    w.frame();
    EXPECT_EQ(w.engine->currentScene().name, "LevelsMenu");

    start(FrameWorld::kEndless);
    // Escape is still held from the first part, and a repeated press would not count as new. The
    // release has to be posted first.
    w.input->postKey("escape", false);
    w.input->postKey("escape", true);
    w.frame();
    EXPECT_EQ(w.engine->currentScene().name, "TournamentScreen");

    start(6);
    // The scene index is 6 before and after, so it can't prove a reload. The Ref turns false once
    // the old Manager is destroyed.
    Ref<Manager> old(m);
    w.input->postKey("r", true);
    w.frame();
    EXPECT_EQ(w.engine->currentScene().buildIndex, 6);
    EXPECT_FALSE(old);  // the level was loaded afresh
    EXPECT_TRUE(Manager::Instance);

    // A tap on the restart button (100..150 x 100..150 screen pixels) reloads; one beside it not.
    start(6);
    Ref<Manager> before(m);
    // Both taps have a y of 120 after flipping, within the button. Only x differs: 160 lies 10
    // pixels past the right edge and 120 lies inside.
    w.input->postTouch(1, TouchPhase::Began, 160, 720 - 120);
    w.frame();
    EXPECT_TRUE(before);
    w.input->postTouch(2, TouchPhase::Began, 120, 720 - 120);
    w.frame();
    EXPECT_FALSE(before);
}

// The overlap handler is called directly, with no physics step. Another character's collider must
// not unlock anything.
TEST_F(ManagerTest, EndTriggerFinishesTheLevelForTheHeroOnlyAndEveryTime) {
    start(4);
    auto& trigger = w.engine->CreateObject("EndLevel").attach<EndLevelTrigger>();
    auto& cossack = w.engine->CreateObject("Kuzak").attach<BoxCollider>();
    trigger.onOverlapBegin(cossack);
    EXPECT_FALSE(w.prefs->has("Level05"));
    trigger.onOverlapBegin(pc->object().attach<BoxCollider>());
    EXPECT_EQ(w.prefs->readInt("Level05"), 1);
    // Erasing the key makes a second write visible, so this fails if the trigger works only once.
    w.prefs->erase("Level05");
    trigger.onOverlapBegin(*pc->component<BoxCollider>());
    EXPECT_EQ(w.prefs->readInt("Level05"), 1);
}

}  // namespace
}  // namespace zb
