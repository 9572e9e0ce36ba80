// Score: the HUD counters, the faith bar, the pop-up table, the book balance, death by lives and
// the endless result; the pop-up faders.
#include <gtest/gtest.h>

#include "data/store_data.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "level/score_effect.hpp"
#include "level/score_effect_text.hpp"
#include "level/score_effect_text_zal.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "world/special_items.hpp"

namespace zb {
namespace {

std::string shown(const char* path) {
    Object* o = Engine::current().find(path);
    return o && o->component<TextMesh>() ? o->component<TextMesh>()->shownText() : "<none>";
}

// A missing object counts as inactive, so a false result does not prove that the object exists.
bool active(const char* path) {
    Object* o = Engine::current().find(path);
    return o && o->liveSelf();
}

class ScoreTest : public ::testing::Test {
  protected:
    // Loads a level and finds its Score. Saved values must be written before this call, since
    // Score takes its starting state from them. A failed assertion in here leaves only this
    // helper, not the test that called it.
    void start(int scene) {
        ASSERT_TRUE(w.load(scene));
        // A hero controller that only carries its flags and position.
        Object& hero = w.engine->CreateObject("Player");
        pc = &hero.attach<PlayerController>();
        // Switched off so that it never moves or reacts: the tests set its flags and position by
        // hand, and Score reads them.
        pc->enabled = false;
        // One step lets the loaded scene and the new hero settle before the instance is fetched.
        w.step();
        s = Score::Instance.get();
        ASSERT_TRUE(s);
    }
    test::FrameWorld w;
    Score* s = nullptr;
    PlayerController* pc = nullptr;
};

TEST_F(ScoreTest, StoryHudCountsTheLevelAndRedrawsChangedValues) {
    w.prefs->writeInt("TotalBooks", 7);
    start(4);
    EXPECT_EQ(s->MaxBooksNum, 4);
    EXPECT_EQ(s->MaxBooks, "4");
    EXPECT_EQ(s->MaxHalasNum, 2);
    EXPECT_EQ(shown("BooksNum"), "0/4");
    EXPECT_EQ(shown("HalasNum"), "0/2");
    EXPECT_EQ(shown("GuiCamera/Score"), "Score: 0");
    EXPECT_EQ(s->life, 3);

    s->CollectBook();
    s->Collect("Score10", 10, 20, {});
    s->CollectHala();
    EXPECT_EQ(s->books, 1);
    // The saved total was 7, and the book is added to it at once, while the texts on screen wait
    // for the next step.
    EXPECT_EQ(w.prefs->readInt("TotalBooks"), 8);  // banked at once
    w.step();                                     // the next physics step redraws
    EXPECT_EQ(shown("BooksNum"), "1/4");
    EXPECT_EQ(shown("HalasNum"), "1/2");
    EXPECT_EQ(shown("GuiCamera/Score"), "Score: 10");
    EXPECT_EQ(w.prefs->readInt("EndlessRunnerTotalScore"), 0);  // story levels keep no best
}

TEST_F(ScoreTest, FaithBarShowsHeartsOrOneHeartWithACount) {
    start(1);
    struct Case {
        // The lives before the call and the amount passed to it; their sum is the expected result.
        int life, change;
        bool l1, l2, l3, times;
        const char* count;  // HeartCount text; it keeps its last text below 4 lives
    };
    const Case cases[] = {
        {3, -1, true, true, false, false, ""},    {3, 0, true, true, true, false, ""},
        {2, -1, true, false, false, false, ""},   {1, -1, false, false, false, false, ""},
        {1, -2, true, false, false, false, "-1"}, {3, 1, true, false, false, true, "4"},
        {5, 1, true, false, false, true, "6"},    {4, -1, true, true, true, false, "6"},
    };
    for (const Case& c : cases) {
        // Written directly, so each row starts from its own number of lives. The count text does
        // carry over: the last row, 4 - 1, still finds the "6" left by the row before it, so the
        // order of the rows matters.
        s->life = c.life;
        s->ChangeFaithBar(c.change);
        SCOPED_TRACE(std::to_string(c.life) + " + " + std::to_string(c.change));
        EXPECT_EQ(s->life, c.life + c.change);
        EXPECT_EQ(active("Life1"), c.l1);
        EXPECT_EQ(active("Life2"), c.l2);
        EXPECT_EQ(active("Life3"), c.l3);
        EXPECT_EQ(active("PowerBar/XSymbol"), c.times);
        EXPECT_EQ(active("PowerBar/HeartCount"), c.times);
        // An empty string means that the text is not checked in that row.
        if (*c.count) {
            EXPECT_EQ(shown("PowerBar/HeartCount"), c.count);
        }
    }
}

TEST_F(ScoreTest, CollectAddsThePointsOfItsPopUpAndCreatesIt) {
    start(1);
    struct Case {
        const char* name;
        int points;
    };
    const Case cases[] = {
        {"Score10", 10},   {"Score20", 20},   {"Score25", 25}, {"Score50", 50}, {"Score75", 75},
        {"Score100", 100}, {"Score250", 250}, {"Score30", 0},  {"score10", 0},  {"", 0}};
    for (const Case& c : cases) {
        // The score keeps growing over the rows, so each one is measured as a difference.
        const int before = s->score;
        const size_t objects = w.engine->objectCount();
        s->Collect(c.name, 300, 40, Quat::fromAngles(0, 0, 10));
        EXPECT_EQ(s->score - before, c.points) << c.name;
        Object* popUp = w.engine->find(std::string(c.name) + "(Clone)");
        // Names outside the table add no points and create no object. The match is exact:
        // "score10" with a small s is unknown.
        if (c.points == 0) {
            EXPECT_EQ(w.engine->objectCount(), objects) << c.name;
            continue;
        }
        ASSERT_TRUE(popUp) << c.name;
        // The two numbers passed to Collect become x and y, with z at 0.
        EXPECT_EQ(popUp->transform.position(), (Vec3{300, 40, 0}));
        EXPECT_EQ(popUp->transform.rotation(), Quat::fromAngles(0, 0, 10));
        EXPECT_EQ(popUp->component<TextMesh>()->text, "+" + std::to_string(c.points));
        // Pop-ups do not destroy themselves, as the last test shows, so they are cleared away
        // here.
        w.engine->destroy(popUp);
        w.frame();
    }
}

TEST_F(ScoreTest, RunningOutOfLivesKillsTheRunningHeroUnlessMessiah) {
    start(1);
    Object& items = w.engine->CreateObject("SpecialItems");
    SpecialItems& special = items.attach<SpecialItems>();
    // Only its MessiahMode flag is wanted, so the component itself does not run.
    special.enabled = false;

    // Takes all three lives, but running out kills only a hero who is running and not in Messiah
    // mode. The three steps below lift these conditions one at a time while the lives stay at
    // zero.
    s->ChangeFaithBar(-3);
    w.step();
    EXPECT_TRUE(pc->playerAlive);  // not running yet

    pc->run = true;
    special.MessiahMode = true;
    w.step();
    EXPECT_TRUE(pc->playerAlive);

    special.MessiahMode = false;
    w.step();
    EXPECT_FALSE(pc->playerAlive);
    EXPECT_TRUE(pc->DeadFromFaithBar);
}

TEST_F(ScoreTest, EndlessStartsWithBoughtLivesAndKeepsTheBestResult) {
    // The bought lives are stored as text inside JSON, and "5" replaces the usual three.
    w.prefs->writeString("StoreData", R"({"TotalLives": "5"})");
    w.prefs->writeInt("EndlessRunnerTotalScore", 40);
    start(test::FrameWorld::kEndless);
    EXPECT_EQ(s->life, 5);
    EXPECT_TRUE(active("PowerBar/XSymbol"));
    EXPECT_EQ(shown("PowerBar/HeartCount"), "5");
    // Endless mode has no fixed number of books, so the text carries no "/4" part as in a story
    // level.
    EXPECT_EQ(shown("BooksNum"), "0");

    s->AddScore(10);
    pc->transform().setPosition({1249, 0, 0});  // 24.98 units of 50: distance 24
    w.step();
    EXPECT_EQ(s->distance, 24);
    EXPECT_EQ(shown("GuiCamera/Score"), "Score: 34");
    // The 10 points and distance 24 make 34, which is below the saved 40 and must not overwrite
    // it.
    EXPECT_EQ(w.prefs->readInt("EndlessRunnerTotalScore"), 40);  // not better than the best

    // 2500 / 50 is distance 50, and with the 10 points the result is 60. That beats 40 and is
    // saved.
    pc->transform().setPosition({2500, 0, 0});
    w.step();
    w.step();
    EXPECT_EQ(w.prefs->readInt("EndlessRunnerTotalScore"), 60);
}

TEST(ScoreEffects, PopUpsRiseAndFadeWithoutDestroyingThemselves) {
    test::FrameWorld w;
    struct Case {
        const char* type;
        float rise, duration;
    };
    for (const Case& c : {Case{"ScoreEffect", 0.96f, 1.2f}, Case{"ScoreEffectText", 1.2f, 1.2f},
                          Case{"ScoreEffectTextZal", 2.0f, 2.0f}}) {
        SCOPED_TRACE(c.type);
        Object& o = w.engine->CreateObject(c.type);
        o.transform.localPosition = {5, 10, 0};
        // The fader types share no common type here, so the test keeps pointers to the one colour
        // and the one duration it needs from whichever was attached.
        Color* color = nullptr;
        float* duration = nullptr;
        if (std::string(c.type) == "ScoreEffect") {
            auto& text = o.attach<TextMesh>();
            // Starts at alpha 0.3, so that the 1 read after the first frame shows the fader's own
            // doing.
            text.color = {1, 0.5f, 0, 0.3f};
            color = &text.color;
            duration = &o.attach<ScoreEffect>().duration;
        } else {
            auto& sprite = o.attach<SpriteRenderer>();
            sprite.color = {1, 0.5f, 0, 0.3f};
            color = &sprite.color;
            // Only the chosen branch is evaluated, so just one of the two faders is attached.
            duration = std::string(c.type) == "ScoreEffectText"
                           ? &o.attach<ScoreEffectText>().duration
                           : &o.attach<ScoreEffectTextZal>().duration;
        }
        EXPECT_FLOAT_EQ(*duration, c.duration);
        w.frame();
        EXPECT_FLOAT_EQ(color->a, 1);  // made opaque at creation
        EXPECT_FLOAT_EQ(color->g, 0.5f);
        // Halfway through, the alpha is near one half; the margin covers the frame already run and
        // rounding to whole frames.
        w.run(c.duration / 2);
        EXPECT_NEAR(color->a, 0.5f, 0.05f);
        EXPECT_GT(o.transform.localPosition.y, 10);
        w.run(c.duration / 2 + 0.1f);
        EXPECT_FLOAT_EQ(color->a, 0);
        // It started at 10 and has risen exactly 100 units. The extra 0.1 s adds nothing, so the
        // movement stops at the end of the duration, and x is left alone.
        EXPECT_FLOAT_EQ(o.transform.localPosition.y, 110);
        EXPECT_FLOAT_EQ(o.transform.localPosition.x, 5);
        EXPECT_FALSE(o.isDestroyed());
    }
}

}  // namespace
}  // namespace zb
