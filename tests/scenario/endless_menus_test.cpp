// The shipped endless scene as a player meets it: the death menu's results and best score on
// the HUD camera, what a locked mode says in the run and on its death menu, and the stored
// best endless record as the scene reads it.
#include <gtest/gtest.h>

#include <string>

#include "endless/endless_high_score.hpp"
#include "level/score.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "scenario/session_run.hpp"

namespace zb {
namespace {

// The two stores differ only in the open flag. The single life makes the first deadly hit end the
// run, which `dieAndWaitForTheMenu` relies on.
constexpr const char* kOpen = R"({"EndlessModeOpen": "True", "TotalLives": "1"})";
constexpr const char* kLocked = R"({"TotalLives": "1"})";

// The endless scene started on a prefs file that holds `storeData` and, when given, the
// endless record.
struct EndlessSession {
    // The member order matters: `file` is built from `folder`, and `run` is destroyed first, so
    // the session is gone before its folder is.
    test::TempDir folder;
    std::string file = folder.file("prefs.sqlite");
    std::unique_ptr<test::SessionRun> run;

    // With `endlessData` left empty no record is written at all, as for a player who has never had
    // a best score.
    explicit EndlessSession(const char* storeData, const std::string& endlessData = "") {
        {
            // The inner block closes this store before the session opens the same file, so the
            // scene finds the values already there when it starts.
            Prefs p(file);
            p.writeString("StoreData", storeData);
            if (!endlessData.empty()) p.writeString(EndlessHighScore::kKey, endlessData);
            p.Flush();
        }
        run = std::make_unique<test::SessionRun>("EndlessMode", 1, file);
    }
    Prefs& prefs() { return run->prefs(); }
    Engine& engine() { return run->engine(); }
    bool shown(const char* path) {
        // A path that does not exist and an object that is not live both count as not shown.
        Object* o = engine().find(path);
        return o && o->isLive();
    }
    std::string text(const std::string& path) {
        Object* o = engine().find(path);
        TextMesh* t = o ? o->component<TextMesh>() : nullptr;
        // The placeholder names the path, so a missing object or text shows up in the failed
        // comparison instead of crashing the test.
        return t ? t->shownText() : "<no text " + path + ">";
    }
    // The start tap, then the run into the opening stretch's thorns with one life, until the
    // death menu has slid in.
    bool dieAndWaitForTheMenu() {
        run->feed = [](InputState& in) { in.onTap(640, 360); };
        run->frame();
        // Waits at most 1800 frames and stops as soon as the menu appears, so a run in which the
        // hero never dies fails instead of hanging.
        for (int f = 0; f < 30 * 60 && !shown("MenuEndless"); ++f) run->frame();
        if (!shown("MenuEndless")) return false;
        // The menu counts as shown while it is still moving; 180 more frames let it settle before
        // its texts and visibility are checked.
        run->frame(3 * 60);
        return true;
    }
};

// Every text and picture under `root` that is shown is drawn by some camera.
void expectAllDrawn(Engine& engine, const char* root, int leastTexts = 5) {
    // Walks the tree with a stack instead of recursion. The root may be null, which the next line
    // catches before it is used.
    std::vector<Object*> stack{engine.find(root)};
    ASSERT_TRUE(stack.back()) << root;
    int texts = 0;
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        // Skipping an object here also skips its children, so hidden parts of a menu need not be
        // drawn.
        if (!o->isLive()) continue;
        if (auto* t = o->component<TextMesh>(); t && !t->shownText().empty()) {
            ++texts;
            EXPECT_TRUE(t->isVisible()) << o->name << " \"" << t->shownText() << "\" is drawn by no camera";
        }
        if (auto* s = o->component<SpriteRenderer>()) {
            EXPECT_TRUE(s->isVisible()) << o->name << " is drawn by no camera";
        }
        for (Object* c : o->children()) stack.push_back(c);
    }
    // Without a minimum, a menu with no live texts would pass with nothing checked. Empty texts
    // are not counted.
    EXPECT_GE(texts, leastTexts);
}

TEST(EndlessDeathMenu, ShowsTheRunsResultsAndTheBestOnTheHudCamera) {
    // The first case has no earlier record, so the run becomes the best; the second has 5000,
    // which this short run is expected not to reach.
    struct Case {
        const char* stored;  // the endless record before the run
        bool runIsBest;
    } cases[] = {{"", true}, {R"({"Score": "5000"})", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EndlessSession s(kOpen, c.stored);
        ASSERT_TRUE(s.dieAndWaitForTheMenu());
        expectAllDrawn(s.engine(), "MenuEndless");
        // The live score object is the source of the expected texts, so it must still exist while
        // the death menu is up.
        ASSERT_TRUE(Score::Instance);
        const Score& score = *Score::Instance;
        // The result adds books' score and distance: a score of 40 over 120 metres would show as
        // 160, with "120 M" on its own line.
        const int result = score.score + score.distance;
        EXPECT_GT(result, 0);
        EXPECT_EQ(s.text("MenuEndless/Score"), std::to_string(result));
        EXPECT_EQ(s.text("MenuEndless/Distance"), std::to_string(score.distance) + " M");
        EXPECT_EQ(s.text("MenuEndless/Books"), std::to_string(score.books));
        const int best = c.runIsBest ? result : 5000;
        EXPECT_EQ(s.text("MenuEndless/HiScore"), "Best: " + std::to_string(best));
        // Compared as exact text: the number is stored as a quoted string, so the second case must
        // still read {"Score": "5000"} after the run.
        EXPECT_EQ(s.prefs().readString(EndlessHighScore::kKey), R"({"Score": ")" + std::to_string(best) + R"("})");
    }
}

TEST(EndlessRecordInTheScene, AHandEditedRecordKeepsItsScoreWhenTheSceneStarts) {
    // A bare whole number is accepted and rewritten in quotes, 250 becoming "250". A fraction or a
    // word is not a whole number, so 2.5 and "many" both give 0, and that 0 replaces the stored
    // text.
    struct Case {
        const char* stored;
        int score;
        const char* rewritten;
    } cases[] = {
        {R"({"Score": 250})", 250, R"({"Score": "250"})"},
        {R"({"Score":"4100"})", 4100, R"({"Score": "4100"})"},
        {R"({"Score": 2.5})", 0, R"({"Score": "0"})"},
        {R"({"Score": "many"})", 0, R"({"Score": "0"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EndlessSession s(kOpen, c.stored);
        ASSERT_TRUE(EndlessHighScore::Instance);
        EXPECT_EQ(EndlessHighScore::Instance->score, c.score);
        // The test has run no frame of its own yet, so the rewriting belongs to the start of the
        // scene and not to the end of a run.
        EXPECT_EQ(s.prefs().readString(EndlessHighScore::kKey), c.rewritten);
    }
}

}  // namespace
}  // namespace zb

namespace zb {
namespace {

TEST(EndlessLockedRun, SaysAtTheStartAndOnItsDeathMenuThatNoBestIsKeptAndHowToOpenTheMode) {
    // The open mode is the control: the same checks run with the opposite expectation, so a note
    // that is shown in both modes fails.
    for (bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "open");
        EndlessSession s(locked ? kLocked : kOpen);
        EXPECT_EQ(s.shown("GuiCamera/GoButton/EndlessLocked"), locked);
        if (locked) {
            // The note needs just one text, so the minimum is lowered from the default of 5.
            expectAllDrawn(s.engine(), "GuiCamera/GoButton/EndlessLocked", 1);
            const std::string note = s.text("GuiCamera/GoButton/EndlessLocked");
            // Only the key phrases are pinned: what is locked, what it costs the player and the
            // ways to open it. The rest of the wording may change.
            for (const char* says : {"locked", "no best score", "level 10", "1000 books", "STORE"})
                EXPECT_NE(note.find(says), std::string::npos) << says << " in " << note;
        }
        ASSERT_TRUE(s.dieAndWaitForTheMenu()) << "a locked run is played to its end";
        // The locked notice takes the place of the best score: exactly one of the two is shown in
        // either mode.
        EXPECT_EQ(s.shown("MenuEndless/Locked"), locked);
        EXPECT_EQ(s.shown("MenuEndless/HiScore"), !locked);
        expectAllDrawn(s.engine(), "MenuEndless");
        if (locked) {
            const std::string menu = s.text("MenuEndless/Locked");
            for (const char* says : {"Best score kept once", "open", "level 10", "1000 books", "STORE"})
                EXPECT_NE(menu.find(says), std::string::npos) << says << " in " << menu;
            // This session began without a stored record, so anything found here would have been
            // written by the locked run.
            EXPECT_EQ(s.prefs().readString(EndlessHighScore::kKey), "") << "a locked run keeps no best";
        }
    }
}

}  // namespace
}  // namespace zb
