/*
 * Pins down how zb::Record turns JSON text into named members and back. Reading is lenient: parse
 * accepts any text, and a getter answers false, 0 or "" for what it cannot use. Writing is strict:
 * dump gives one exact layout with values as quoted strings, and its output can be parsed again.
 */
#include "core/record.hpp"

#include <gtest/gtest.h>

namespace {

// Each text is read through all three getters. getBool and getInt ignore surrounding spaces while
// getString returns the raw text, so " TRUE " is true and still " TRUE ". Bare JSON values differ:
// 250 reads as an int but has no string form, and a bare true is not a true flag, since only the
// text "True" in any case counts.
TEST(Record, ReadsAnyValidJsonAndForgivesEverythingElse) {
    struct Case {
        const char* text;
        const char* key;
        bool asBool;
        int asInt;
        const char* asString;
    } cases[] = {
        {R"({"Star1": "True"})", "Star1", true, 0, "True"},
        {"{\n\t\"Star1\"  :\"False\" ,\"x\":\"1\"}\n", "Star1", false, 0, "False"},
        {R"({"Extra": [1, 2], "Star2": "true"})", "Star2", true, 0, "true"},
        {R"({"Star1": " TRUE "})", "Star1", true, 0, " TRUE "},
        {R"({"TotalLives": "3"})", "TotalLives", false, 3, "3"},
        {R"({"TotalLives": " -2 "})", "TotalLives", false, -2, " -2 "},
        {R"({"TotalLives": "+4"})", "TotalLives", false, 4, "+4"},
        // A number written by hand reads as its value; a fraction or one beyond an int does not.
        {R"({"Score": 250})", "Score", false, 250, ""},
        {R"({"Score": -7})", "Score", false, -7, ""},
        {R"({"Score": 2.5})", "Score", false, 0, ""},
        {R"({"Score": 99999999999})", "Score", false, 0, ""},
        {R"({"Score": 18446744073709551615})", "Score", false, 0, ""},
        // Unreadable members.
        {R"({"Star1": "True"})", "Star2", false, 0, ""},
        {R"({"Star1": true})", "Star1", false, 0, ""},
        {R"({"Score": null})", "Score", false, 0, ""},
        {R"({"Score": "250x"})", "Score", false, 0, "250x"},
        {R"({"Score": "2.5"})", "Score", false, 0, "2.5"},
        {R"({"Score": "+-1"})", "Score", false, 0, "+-1"},
        {R"({"Score": "99999999999"})", "Score", false, 0, "99999999999"},
        {R"({"Score": ""})", "Score", false, 0, ""},
        {R"({"Star1": "Yes"})", "Star1", false, 0, "Yes"},
        // Not an object at all.
        {R"({"Star1": "True")", "Star1", false, 0, ""},
        {R"(["Star1", "True"])", "Star1", false, 0, ""},
        {R"("True")", "Star1", false, 0, ""},
        {"", "Star1", false, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsing must yield a usable Record even for text cut off before its closing brace; such
        // a text gives no members at all, not the ones read so far.
        zb::Record r = zb::Record::parse(c.text);
        EXPECT_EQ(r.getBool(c.key), c.asBool);
        EXPECT_EQ(r.getInt(c.key), c.asInt);
        EXPECT_EQ(r.getString(c.key), c.asString);
    }
}

TEST(Record, WritesTheRecordsExactText) {
    zb::Record store;
    for (const char* flag : {"AskedToOpenEndlessMode", "ShowedTournamentInfo", "EndlessModeOpen",
                             "PunchUnlock", "KickUnlock", "MegaPunchUnlock", "MessiahChanceInBox"})
        store.set(flag, false);
    store.set("MessiahDuration", 0).set("MagnetDuration", 0).set("HandOfGodDuration", 0);
    store.set("TotalLives", 1).set("BoxAppearanceDuration", 0);
    // The twelve members appear in the order they were set, with a space after each colon and
    // comma. Booleans become "True" or "False", and numbers are quoted too.
    EXPECT_EQ(store.dump(),
              R"({"AskedToOpenEndlessMode": "False", "ShowedTournamentInfo": "False", )"
              R"("EndlessModeOpen": "False", "PunchUnlock": "False", "KickUnlock": "False", )"
              R"("MegaPunchUnlock": "False", "MessiahChanceInBox": "False", )"
              R"("MessiahDuration": "0", "MagnetDuration": "0", "HandOfGodDuration": "0", )"
              R"("TotalLives": "1", "BoxAppearanceDuration": "0"})");

    EXPECT_EQ(zb::Record().set("Star1", true).set("Star2", false).set("Star3", true).dump(),
              R"({"Star1": "True", "Star2": "False", "Star3": "True"})");
    EXPECT_EQ(zb::Record().set("Music", false).dump(), R"({"Music": "False"})");
    EXPECT_EQ(zb::Record().set("Score", 250).dump(), R"({"Score": "250"})");
    EXPECT_EQ(zb::Record().dump(), "{}");
}

TEST(Record, RewritingKeepsMemberOrderAndNormalisesSpacing) {
    zb::Record r = zb::Record::parse("{\"Star2\":\"False\",\n \"Star1\" : \"True\"}");
    // Star2 keeps its first place when overwritten, and Star3 goes to the end. The literal "False"
    // must be stored as text: a pointer converts to bool as true, so the wrong overload would show
    // up as "True".
    r.set("Star2", true).set("Star3", "False");
    EXPECT_EQ(r.dump(), R"({"Star2": "True", "Star1": "True", "Star3": "False"})");
    // Writing is stable: parsing the output and writing it again changes nothing.
    EXPECT_EQ(zb::Record::parse(r.dump()).dump(), r.dump());
}

TEST(Record, EscapesTextAndSurvivesBadUtf8) {
    zb::Record r;
    // Quotes in the key and a backslash and newline in the value cover escaping on both sides of
    // the colon.
    r.set("say \"hi\"", "back\\slash\nline");
    zb::Record back = zb::Record::parse(r.dump());
    EXPECT_EQ(back.getString("say \"hi\""), "back\\slash\nline");
    // Hand-made bytes that are not UTF-8 must not throw on writing.
    r.set("bad", std::string_view("\xff\xfe", 2));
    EXPECT_NO_THROW(r.dump());
}

}  // namespace
