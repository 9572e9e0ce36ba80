// The endless track on the shipped chunk templates: when chunks are placed and from which pool,
// how often the box survives by upgrade level, the hit button by unlocked moves, chunks going
// away behind the hero, every pair of chunks joining on flat ground, and the high-score record.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "data/store_data.hpp"
#include "endless/endless.hpp"
#include "endless/endless_high_score.hpp"
#include "input/gui_resize.hpp"
#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/resources.hpp"
#include "platform/screen_image.hpp"

namespace zb {
namespace {

// A hero stand-in named "Player", the store, the hit button and the generator.
struct Track {
    // The order matters: StoreData loads its record when attached, so the prefs and the record
    // come first. The hero and the button exist before the generator does, and the closing frame
    // lets it start. An empty storeData writes no record, which leaves the store at its defaults.
    explicit Track(const std::string& storeData = "", uint64_t seed = 7) {
        engine.setService<Prefs>(prefs);
        // A fixed seed makes the random choices repeat from run to run.
        engine.random.seed(seed);
        if (!storeData.empty()) prefs->writeString(StoreData::kKey, storeData);
        engine.CreateObject("Scripts").attach<StoreData>();
        hero = &engine.CreateObject("Player");
        Object& gui = engine.CreateObject("GUI");
        Object& button = engine.CreateObject("HitButton", &gui);
        button.attach<ScreenImage>();
        hit = &button.attach<GuiResize>();
        endless = &engine.CreateObject("EndlessScripts").attach<Endless>();
        engine.frame(1.0f / 60);
    }
    // Jumps the hero straight to x and runs a single frame, so the generator sees each position
    // once per call.
    void at(float x) {
        hero->transform.localPosition.x = x;
        engine.frame(1.0f / 60);
    }
    // Chunk roots by template name, in placement order.
    std::vector<std::string> chunks() const {
        std::vector<std::string> out;
        // Destroyed chunks may still be among the roots and are skipped. The pool is the four
        // letters after "4_", so a name starting "4_Medi" gives "Medi".
        for (Object* r : engine.roots())
            if (!r->isDestroyed() && r->name.rfind("4_", 0) == 0) out.push_back(r->name.substr(2, 4));
        return out;
    }
    std::shared_ptr<Prefs> prefs = std::make_shared<Prefs>(Prefs::inMemory());
    Engine engine;
    Object* hero = nullptr;
    GuiResize* hit = nullptr;
    Endless* endless = nullptr;
};

// The nth trigger lies at 500 + 1500(n - 1) and brings posX to 1600n. The hero at 9501 has passed
// the seventh, at 9500, so posX is 7 * 1600 = 11200.
TEST(EndlessTrack, ChunksArePlacedEvery1600AtTriggersEvery1500FromTheRightPool) {
    Track t;
    t.at(499);
    t.at(500);
    EXPECT_TRUE(t.chunks().empty()) << "nothing before the hero passes 500";
    struct Step { float x; int posX; const char* pool; };
    // Each trigger takes two frames past it: one re-arms, the next places.
    const Step steps[] = {{501, 1600, "Easy"},  {2001, 3200, "Easy"},  {9501, 11200, "Easy"},
                          {11001, 12800, "Medi"}, {18501, 20800, "Medi"}, {20000.5f, 22400, "Medi"},
                          {21501, 24000, "Hard"}, {30501, 33600, "Hard"}};
    for (Step s : steps) {
        // Walk the triggers between, as the hero would.
        while (t.endless->distanceX < s.x - 1500) {
            // distanceX is the trigger ahead. Before the row at 9501 it stands at 3500, so this
            // loop passes 3500, 5000, 6500 and 8000 and leaves 9500 to the row itself.
            t.at(static_cast<float>(t.endless->distanceX) + 1);
            t.at(static_cast<float>(t.endless->distanceX) + 1);
        }
        t.at(s.x);
        t.at(s.x);
        EXPECT_EQ(t.endless->posX, s.posX) << "hero at " << s.x;
        ASSERT_FALSE(t.chunks().empty());
        EXPECT_EQ(t.chunks().back(), s.pool) << "hero at " << s.x;
    }
}

TEST(EndlessTrack, TheBoxSurvivesByTheUpgradesOdds) {
    struct Case { int level; int denominator; };
    for (Case c : {Case{0, 30}, Case{3, 15}, Case{5, 5}}) {
        // Level 3 makes the record {"BoxAppearanceDuration": "3"}, which the store loads as if it
        // had been saved earlier.
        Track t(R"({"BoxAppearanceDuration": ")" + std::to_string(c.level) + R"("})", 11);
        int kept = 0, chunks = 600;
        for (int k = 0; k < chunks; ++k) {
            // Two frames just past the trigger ahead, one to re-arm and one to place; the expected
            // count rests on one new box per pass.
            t.at(static_cast<float>(t.endless->distanceX) + 1);
            t.at(static_cast<float>(t.endless->distanceX) + 1);
            ASSERT_TRUE(t.endless->Box);
            // Templates carry the tag "Box", so this shows that placing a chunk changes it,
            // whether or not the box survives.
            EXPECT_EQ(t.endless->Box->tag, "Untagged");
            kept += t.endless->Box->liveSelf();
            EXPECT_EQ(t.endless->BoxAppearanceDuration, c.denominator);
        }
        const double expected = static_cast<double>(chunks) / c.denominator;
        // The square root of the expected count slightly overstates the standard deviation, so the
        // margin is about three deviations plus 2. At level 5, 120 boxes are expected and 86 to
        // 154 pass.
        EXPECT_NEAR(kept, expected, 3 * std::sqrt(expected) + 2) << "level " << c.level;
    }
}

TEST(EndlessTrack, TheHitButtonFollowsTheUnlockedMoves) {
    struct Case { const char* record; bool enabled; };
    for (Case c : {Case{"", false}, Case{R"({"PunchUnlock": "True"})", true},
                   Case{R"({"KickUnlock": "True"})", true}, Case{R"({"MegaPunchUnlock": "True"})", true}}) {
        // The empty record leaves all three moves locked; any one of them unlocked is enough to
        // enable the button.
        Track t(c.record);
        EXPECT_EQ(t.hit->btnEnable, c.enabled) << c.record;
    }
}

TEST(EndlessTrack, ChunksBehindTheHeroGoSoLiveChunksStayFew) {
    Track t;
    size_t most = 0;
    // Moves 380 units a second at 60 frames a second, about 6.33 a frame, so no trigger is jumped
    // over.
    for (float x = 0; x < 200000; x += 380.0f / 60) {
        t.at(x);
        most = std::max(most, t.chunks().size());
        // The track never runs out under the hero, and never runs away from him.
        ASSERT_GT(static_cast<float>(t.endless->posX) + 1600, x + 800) << x;
        // Chunks 1600 apart at triggers 1500 apart gain 100 on the hero each time, which over 130
        // triggers would come to 13000. The limit of 6400, four chunk lengths, allows no such
        // drift.
        ASSERT_LE(static_cast<float>(t.endless->posX) - x, 6400) << x;
    }
    EXPECT_LE(most, 8u) << "three behind, at most four ahead, the one underfoot";
}

TEST(EndlessTrack, AMissingTemplateIsLeftOutAndPlacementGoesOn) {
    Track t;
    // Emptied after the constructor's frame but before the hero passes the first trigger, so the
    // first placement already meets empty templates.
    t.endless->easy.fill(Prefab{});  // as if every easy template failed to load
    t.at(501);
    t.at(501);
    t.at(2001);
    t.at(2001);
    // Two triggers moved posX on by 1600 each although nothing was spawned, so later chunks keep
    // their places.
    EXPECT_EQ(t.endless->posX, 3200);
    EXPECT_TRUE(t.chunks().empty()) << "the medium pool lends nothing to the easy stretch";
}

// Every template: 1600 long, one box tagged "Box", and flat solid ground at height 0 over both
// ends, with nothing else there, so any chunk joins any other of its pool and the next.
TEST(EndlessChunks, EveryPairJoinsOnFlatEmptyGround) {
    Engine engine;
    struct Ends { bool ok = false; std::string why; };
    std::map<std::string, std::pair<bool, bool>> flat;  // start flat, end flat
    for (const char* pool : {"Easy", "Medi", "Hard"})
        for (int n = 1; n <= 15; ++n) {
            const std::string path = Endless::ChunkPath(pool, n);
            Prefab p = resources::loadPrefab(path);
            ASSERT_TRUE(p) << path;
            // Spawned at the origin, so a world x is also the offset within the chunk, from 0 to
            // 1600.
            Object* c = engine.spawn(p, {0, 0, 0});
            int boxes = 0;
            // Starting values on the wrong side of every limit: a chunk with no ground at an end
            // fails the flatness check there.
            float coveredFrom = 1e9f, coveredTo = -1e9f;
            bool clutterAtEnds = false;
            std::vector<Object*> all{c};
            // The list grows while it is walked, which gathers the whole tree below the chunk. An
            // index stays valid when push_back moves the storage; an iterator would not.
            for (size_t i = 0; i < all.size(); ++i)
                for (Object* k : all[i]->children()) all.push_back(k);
            std::vector<std::pair<float, float>> solid;
            for (Object* o : all) {
                boxes += o->hasTag("Box");
                const float x = o->transform.position().x;
                // Ground, pit edges and books may lie near a joint. Any other direct child of the
                // chunk, apart from the box, counts as clutter within 200 of either end.
                const bool groundPiece = o->name == "Ground" || o->name.find("GroundTile") == 0 ||
                                         o->name.find("PitEdge") == 0 || o->name == "Book";
                if (o->parent() == c && !groundPiece && !o->hasTag("Box") && (x < 200 || x > 1400))
                    clutterAtEnds = true;
                if (o->name == "Ground")
                    if (auto* b = o->component<BoxCollider>()) {
                        // Half the height above the centre is the top face, which must be at 0: a
                        // piece 100 high has its centre at -50.
                        EXPECT_FLOAT_EQ(o->transform.position().y + b->size.y / 2, 0) << path;
                        solid.push_back({x - b->size.x / 2, x + b->size.x / 2});
                    }
            }
            // Each piece is judged alone and neighbours are not merged. One spanning -100 to 300
            // covers the start up to 300, which is enough, but 0 to 150 beside 150 to 300 gives
            // only 150 and fails the 200 needed.
            for (auto [a, b] : solid) {
                if (a <= 0) coveredTo = std::max(coveredTo, b);
                if (b >= 1600) coveredFrom = std::min(coveredFrom, a);
            }
            EXPECT_EQ(boxes, 1) << path;
            EXPECT_FALSE(clutterAtEnds) << path << ": an obstacle within 200 of a joint";
            flat[path] = {coveredTo >= 200, coveredFrom <= 1400};
            engine.destroy(c);
        }
    // Pairs: the chunk before ends on ground, the chunk after starts on it (same pool and next).
    const char* pools[] = {"Easy", "Medi", "Hard"};
    // Covers a pool followed by itself or by the next one: five pool pairs of 225 chunk pairs,
    // 1125 in all. Easy followed by Hard is left out.
    for (int p = 0; p < 3; ++p)
        for (int q = p; q <= std::min(p + 1, 2); ++q)
            for (int a = 1; a <= 15; ++a)
                for (int b = 1; b <= 15; ++b) {
                    // A path not recorded above would get a new map entry of false and false, so
                    // it fails here rather than passing unnoticed.
                    const std::string before = Endless::ChunkPath(pools[p], a), after = Endless::ChunkPath(pools[q], b);
                    EXPECT_TRUE(flat[before].second && flat[after].first) << before << " then " << after;
                }
}

// ---- the high score ------------------------------------------------------------------------

struct HighScoreWorld {
    // The prefs come from the caller so that they can outlive this world; a second world on the
    // same prefs stands for a restart. The unlock record is written before StoreData loads it, and
    // the high score is attached last, when the store is ready.
    explicit HighScoreWorld(std::shared_ptr<Prefs> p, bool open = true) : prefs(std::move(p)) {
        engine.setService<Prefs>(prefs);
        if (open) prefs->writeString(StoreData::kKey, R"({"EndlessModeOpen": "True"})");
        engine.CreateObject("Scripts").attach<StoreData>();
        high = &engine.CreateObject("EndlessHighScore").attach<EndlessHighScore>();
    }
    std::shared_ptr<Prefs> prefs;
    Engine engine;
    EndlessHighScore* high = nullptr;
};

TEST(EndlessHighScore, TheRecordRoundTripsAndIsNormalised) {
    struct Case { const char* stored; int score; const char* written; };
    // A null `stored` means no record at all, which must stay absent. The others are rewritten as
    // a quoted number with one space after the colon, and an unreadable score becomes "0".
    for (Case c : {Case{nullptr, 0, nullptr}, Case{R"({"Score":"250"})", 250, R"({"Score": "250"})"},
                   Case{R"({"Score": 300})", 300, R"({"Score": "300"})"},
                   Case{R"({"Score": "abc"})", 0, R"({"Score": "0"})"}, Case{"not json", 0, R"({"Score": "0"})"}}) {
        auto prefs = std::make_shared<Prefs>(Prefs::inMemory());
        if (c.stored) prefs->writeString("EndlessData", c.stored);
        HighScoreWorld w(prefs);
        EXPECT_EQ(w.high->score, c.score) << (c.stored ? c.stored : "none");
        EXPECT_EQ(prefs->readString("EndlessData"), c.written ? c.written : "") << (c.stored ? c.stored : "none");
    }
}

TEST(EndlessHighScore, OnlyAStrictlyGreaterResultIsWrittenAndKeptAcrossARestart) {
    auto prefs = std::make_shared<Prefs>(Prefs::inMemory());
    {
        // The inner scope ends this world before the next one is built, while the prefs live on.
        HighScoreWorld w(prefs);
        w.high->OfferResult(250);
        EXPECT_EQ(prefs->readString("EndlessData"), R"({"Score": "250"})");
        // Replaces the record behind the object's back, so that any write by the next offer would
        // show.
        prefs->writeString("EndlessData", "marker");
        w.high->OfferResult(250);
        EXPECT_EQ(prefs->readString("EndlessData"), "marker") << "an equal result rewrites nothing";
        // Puts the real record back for the second world to load.
        prefs->writeString("EndlessData", R"({"Score": "250"})");
    }
    HighScoreWorld w(prefs);
    EXPECT_EQ(w.high->EndlessScore(), 250);
}

TEST(EndlessHighScore, SilentWhileTheModeIsLocked) {
    auto prefs = std::make_shared<Prefs>(Prefs::inMemory());
    prefs->writeString("EndlessData", R"({"Score":"9"})");
    HighScoreWorld w(prefs, false);
    EXPECT_FALSE(w.high->object().liveSelf());
    EXPECT_EQ(w.high->score, 0);
    // The missing space after the colon is still there, so the record was not even normalised.
    EXPECT_EQ(prefs->readString("EndlessData"), R"({"Score":"9"})");
}

}  // namespace
}  // namespace zb
