// StoreData: the "StoreData" record's text, its round trip, normalisation on load and the caps.
#include <gtest/gtest.h>

#include "data/store_data.hpp"
#include "fixtures/frame/frame_world.hpp"

namespace zb {
namespace {

// Checks how StoreData turns the player's upgrades into one text record in the prefs and back,
// comparing the stored text character by character. Attaching a StoreData loads the record found
// there, so a test writes its record first and calls make() afterwards. This constant is the
// record of an unchanged store: twelve members in a fixed order, numbers and flags alike as quoted
// strings, with TotalLives at 1 and the rest False or 0.
constexpr const char* kFresh =
    R"({"AskedToOpenEndlessMode": "False", "ShowedTournamentInfo": "False", )"
    R"("EndlessModeOpen": "False", "PunchUnlock": "False", "KickUnlock": "False", )"
    R"("MegaPunchUnlock": "False", "MessiahChanceInBox": "False", "MessiahDuration": "0", )"
    R"("MagnetDuration": "0", "HandOfGodDuration": "0", "TotalLives": "1", )"
    R"("BoxAppearanceDuration": "0"})";

class StoreDataTest : public ::testing::Test {
  protected:
    // Each call adds another store to the same world and prefs, and the newest takes over
    // StoreData::Instance, so a second call stands for the load in a following scene.
    StoreData& make() { return world.engine->CreateObject("Store").attach<StoreData>(); }
    test::FrameWorld world;
};

TEST_F(StoreDataTest, FirstStartKeepsDefaultsAndWritesNothingUntilSaved) {
    StoreData& s = make();
    EXPECT_EQ(StoreData::Instance.get(), &s);
    EXPECT_EQ(s.TotalLives(), 1);
    EXPECT_FALSE(s.EndlessModeOpen());
    EXPECT_EQ(s.defaultData, kFresh);
    // Loading with no record present leaves the prefs untouched, unlike loading an existing
    // record, which rewrites it in normal form.
    EXPECT_FALSE(world.prefs->has("StoreData"));
    s.SaveStoreData();
    EXPECT_EQ(world.prefs->readString("StoreData"), kFresh);
}

TEST_F(StoreDataTest, SavedRecordReadsBackInTheNextScene) {
    StoreData& a = make();
    a.AskedToOpenEndlessMode(true);
    a.EndlessModeOpen(true);
    a.MegaPunchUnlock(true);
    a.MessiahChanceInBox(true);
    a.MessiahDuration(2);
    a.MagnetDuration(5);
    a.HandOfGodDuration(3);
    a.TotalLives(3);
    a.BoxAppearanceDuration(4);
    a.SaveStoreData();
    EXPECT_EQ(world.prefs->readString("StoreData"),
              R"({"AskedToOpenEndlessMode": "True", "ShowedTournamentInfo": "False", )"
              R"("EndlessModeOpen": "True", "PunchUnlock": "False", "KickUnlock": "False", )"
              R"("MegaPunchUnlock": "True", "MessiahChanceInBox": "True", )"
              R"("MessiahDuration": "2", "MagnetDuration": "5", "HandOfGodDuration": "3", )"
              R"("TotalLives": "3", "BoxAppearanceDuration": "4"})");

    // The first store still exists here; the new one gets its values from the prefs text alone.
    StoreData& b = make();
    EXPECT_EQ(StoreData::Instance.get(), &b);
    EXPECT_TRUE(b.AskedToOpenEndlessMode());
    EXPECT_FALSE(b.ShowedTournamentInfo());
    EXPECT_TRUE(b.EndlessModeOpen());
    EXPECT_FALSE(b.PunchUnlock());
    EXPECT_FALSE(b.KickUnlock());
    EXPECT_TRUE(b.MegaPunchUnlock());
    EXPECT_TRUE(b.MessiahChanceInBox());
    EXPECT_EQ(b.MessiahDuration(), 2);
    EXPECT_EQ(b.MagnetDuration(), 5);
    EXPECT_EQ(b.HandOfGodDuration(), 3);
    EXPECT_EQ(b.TotalLives(), 3);
    EXPECT_EQ(b.BoxAppearanceDuration(), 4);
}

TEST_F(StoreDataTest, LoadingNormalisesAnyValidRecordAndForgivesBadMembers) {
    // Other spacing and order, letter case, a stray member, wrong types, values beyond the caps.
    world.prefs->writeString("StoreData", R"({ "KickUnlock" : "true", "Extra": "1",
        "MagnetDuration": 7, "HandOfGodDuration": "x", "EndlessModeOpen": "True",
        "TotalLives": " 2 ", "PunchUnlock": true })");
    StoreData& s = make();
    // Flags given as strings match in any letter case, so "true" counts as True.
    EXPECT_TRUE(s.KickUnlock());
    EXPECT_TRUE(s.EndlessModeOpen());
    EXPECT_FALSE(s.PunchUnlock());     // a JSON boolean is not the record's "True"
    EXPECT_EQ(s.MagnetDuration(), 7);  // a JSON number written by hand, not capped on load
    // "x" is no number, so the level falls back to its default, 0.
    EXPECT_EQ(s.HandOfGodDuration(), 0);
    EXPECT_EQ(s.TotalLives(), 2);
    // Loading has already rewritten the record: "Extra" is gone, absent members appear with their
    // defaults, and the bare 7 has become "7".
    EXPECT_EQ(world.prefs->readString("StoreData"),
              R"({"AskedToOpenEndlessMode": "False", "ShowedTournamentInfo": "False", )"
              R"("EndlessModeOpen": "True", "PunchUnlock": "False", "KickUnlock": "True", )"
              R"("MegaPunchUnlock": "False", "MessiahChanceInBox": "False", )"
              R"("MessiahDuration": "0", "MagnetDuration": "7", "HandOfGodDuration": "0", )"
              R"("TotalLives": "2", "BoxAppearanceDuration": "0"})");

    // Unreadable text as a whole reads as all defaults and is written back normalised.
    world.prefs->writeString("StoreData", "not json");
    // make() has to come before the next check, since attaching the store is what replaces the bad
    // text.
    EXPECT_EQ(make().TotalLives(), 1);
    EXPECT_EQ(world.prefs->readString("StoreData"), kFresh);
}

// An absent, empty or non-numeric value gives the default of one life, but a readable "0" stays 0:
// the default replaces unreadable values, not low ones.
TEST_F(StoreDataTest, RecordWithoutTotalLivesGivesOneLife) {
    struct Case {
        const char* stored;
        int lives;
    };
    for (const Case& c : {Case{R"({"EndlessModeOpen": "True"})", 1},
                          Case{R"({"TotalLives": ""})", 1}, Case{R"({"TotalLives": "many"})", 1},
                          Case{R"({"TotalLives": "0"})", 0}, Case{R"({"TotalLives": "3"})", 3}}) {
        world.prefs->writeString("StoreData", c.stored);
        StoreData& s = make();
        EXPECT_EQ(s.TotalLives(), c.lives) << c.stored;
        // The closing quote is part of the searched text, so a value of 10 could not pass for 1.
        EXPECT_NE(world.prefs->readString("StoreData")
                      .find("\"TotalLives\": \"" + std::to_string(c.lives) + "\""),
                  std::string::npos)
            << c.stored;
    }
}

TEST_F(StoreDataTest, RaisingStopsAtTheCap) {
    StoreData& s = make();
    struct Case {
        // Pointers to members let one loop cover all five raising methods: the method to call, the
        // field it changes, and that field's value before and after.
        void (StoreData::*add)();
        int StoreData::*level;
        int from, to;
    };
    for (const Case& c :
         {Case{&StoreData::AddMagnetDuration, &StoreData::_magnetDuration, 4, 5},
          Case{&StoreData::AddMagnetDuration, &StoreData::_magnetDuration, 5, 5},
          Case{&StoreData::AddMessiahDuration, &StoreData::_messiahDuration, 0, 1},
          Case{&StoreData::AddHandOfGodDuration, &StoreData::_handOfGodDuration, 5, 5},
          Case{&StoreData::AddBoxAppearanceDuration, &StoreData::_boxAppearanceDuration, 4, 5},
          Case{&StoreData::AddTotalLives, &StoreData::_totalLives, 2, 3},
          Case{&StoreData::AddTotalLives, &StoreData::_totalLives, 3, 3}}) {
        // Sets the backing field directly, so a case can start at or just below its cap: 4 goes to
        // 5 and 5 stays, while lives go from 2 to 3 and stay there.
        s.*c.level = c.from;
        (s.*c.add)();
        EXPECT_EQ(s.*c.level, c.to);
    }
    EXPECT_FALSE(world.prefs->has("StoreData"));  // raising saves nothing
}

TEST_F(StoreDataTest, SyncWithoutAnOnlineLayerEndsAtOnce) {
    StoreData& s = make();
    int calls = 0;
    // The callback must run exactly once before the call returns; no frame is run that could
    // deliver it later.
    s.syncGameDataWithPlayFab([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace zb
