// The robot's checks on small scenes that hold one fault each, and its comparison with the
// scene table: the shipped scenes lose their faults as fixes land, these keep them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "platform/log.hpp"
#include "robot/explorer.hpp"
#include "robot/report.hpp"

namespace zb::robot {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Explores small fixture scenes for findings, then checks the table comparison, the matching of
// known findings and the robot's lists of components and keys. A fixture run has one empty
// profile, the escape key and a depth of two; stderr is silent meanwhile, and its work folder,
// named after the process, is removed afterwards. The table and known-finding tests build their
// data by hand and explore nothing. The last two search the sources with regular expressions.
// Paths are relative, so the tests must run from the project's root.
ExploreResult exploreFixture(const std::string& file) {
    ExploreOptions o;
    o.scene = "tests/robot/fixtures/" + file;
    o.workDir = (fs::temp_directory_path() / ("zolbar-robot-test-" + std::to_string(::getpid()))).string();
    o.profiles = {{"new-player", json::object()}};
    o.keys = {"escape"};
    o.maxDepth = 2;
    o.settleFrames = 30;
    o.waitFrames = 120;
    log::setStderrEnabled(false);
    ExploreResult r = explore(o);
    log::setStderrEnabled(true);
    // With an error code remove_all does not throw, so a folder that cannot be removed does not
    // fail the test.
    std::error_code ec;
    fs::remove_all(o.workDir, ec);
    return r;
}

// The kind must be equal, while the subject need only contain the given text, so a case can name
// just the part that matters.
bool found(const ExploreResult& r, const std::string& kind, const std::string& subject) {
    for (const Finding& f : r.findings)
        if (f.kind == kind && f.subject.find(subject) != std::string::npos) return true;
    return false;
}

TEST(Robot, FindsEachFaultOfTheFixtureAndNothingElse) {
    const ExploreResult r = exploreFixture("faults.scene.json");
    struct Case {
        const char* kind;
        const char* subject;
        bool expected;
    };
    const Case cases[] = {
        {"no-receiver", "Nothing has no receiver on Silent", true},
        {"dead-button", "Silent", true},
        {"overlap", "Left + Right", true},
        {"undrawn", "Panel/Text", true},
        {"loading-picture", "LoadingScreen", true},
        // Tagged decorative: it may do nothing.
        {"dead-button", "Ornament", false},
        // Its button leads to the main screen.
        {"no-way-out", "", false},
        {"overlap", "Silent", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(r, c.kind, c.subject), c.expected) << c.kind << " " << c.subject;
    std::string all;
    for (const Finding& f : r.findings) all += f.id() + "\n";
    // The cases above look for what they name and would miss a surplus finding. Five of them are
    // expected, so a sixth finding of whatever kind fails here, with the ids listed.
    EXPECT_EQ(r.findings.size(), 5u) << all;

    bool left = false;
    // The fixture's one expected exit: the tap on Leave has to be recorded as leading to the main
    // screen, which is why no-way-out must be absent above.
    for (const Transition& t : r.transitions) left |= t.action == "tap Leave" && t.to == "scene:MainScreen";
    EXPECT_TRUE(left);
}

TEST(Robot, ASceneWithNothingThatLeadsOutIsAFinding) {
    EXPECT_TRUE(found(exploreFixture("closed.scene.json"), "no-way-out", ""));
}

// The scene table: a row is taken by an edge between its scenes, by an action its pattern
// matches, and only when every time it was taken left what the row asks for in the store.
TEST(Robot, TableRowsAgainstTheGraph) {
    const json table = json::parse(R"({"transitions": [
        {"from": "Level{N}", "to": "Level{N+1}", "by": "next", "action": "NextLevel", "levels": [1, 2]},
        {"from": "StoryScreenEnd", "to": "TournamentScreen", "by": "endless",
         "sets": {"StoreData.EndlessModeOpen": "True"}}]})");
    const std::vector<TableRow> rows = readTable(table);
    // The first entry becomes one row for each of its levels, Level1 to Level2 and Level2 to
    // Level3; with the endless entry that makes three, and the cases below pick rows by this
    // order.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].from, "Level2");
    EXPECT_EQ(rows[1].to, "Level3");

    // The stored value is itself JSON kept as text, so "StoreData.EndlessModeOpen" names a key
    // inside that text.
    const json open = {{"StoreData", R"({"EndlessModeOpen": "True"})"}};
    const json shut = {{"StoreData", R"({"EndlessModeOpen": "False"})"}};
    struct Case {
        const char* name;
        size_t row;
        // An edge gives its two scenes, the actions that took it and the stored states it left.
        // With {open, shut} it was taken twice, and the second time spoils the row.
        std::vector<SceneEdge> edges;
        bool taken;
    };
    const Case cases[] = {
        {"by the named action", 0, {{"Level1", "Level2", {"tap MenuEndButtons/NextLevelButton"}, {{}}}}, true},
        {"by another action", 0, {{"Level1", "Level2", {"key r"}, {{}}}}, false},
        {"between other scenes", 1, {{"Level1", "Level2", {"tap NextLevelButton"}, {{}}}}, false},
        {"leaving what it should", 2, {{"StoryScreenEnd", "TournamentScreen", {"tap EndlessButton"}, {open}}}, true},
        {"once without it", 2, {{"StoryScreenEnd", "TournamentScreen", {"tap EndlessButton"}, {open, shut}}}, false},
        {"with nothing stored", 2, {{"StoryScreenEnd", "TournamentScreen", {"tap EndlessButton"}, {json::object()}}}, false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(taken(rows[c.row], c.edges, why), c.taken) << c.name << ": " << why;
    }
}

TEST(Robot, KnownFindingsMatchByKindScenePatternAndSubject) {
    Known known;
    // The pattern has to match the whole scene name: a mere search would find "Level3" inside
    // "Level31" and accept it. The button's name, in contrast, is looked for inside the longer
    // message.
    known.entries = {{"no-receiver", "Level([1-9]|[12][0-9]|30)", "NextLevelButton", "21.6"}};
    EXPECT_TRUE(known.match("no-receiver", "Level30", "WARNING ... on MenuEndButtons/NextLevelButton"));
    EXPECT_FALSE(known.match("no-receiver", "Level31", "on MenuEndButtons/NextLevelButton"));
    EXPECT_FALSE(known.match("no-receiver", "EndlessMode", "on MenuEndButtons/NextLevelButton"));
    EXPECT_FALSE(known.match("warning", "Level3", "on MenuEndButtons/NextLevelButton"));
    EXPECT_FALSE(known.match("no-receiver", "Level3", "on MenuEndButtons/PlayAgainButton"));
}

// The robot presses what takes presses and the keys the game binds: both lists must grow with
// the game. Read from the sources, as a new component or key would appear there.
std::vector<std::pair<std::string, std::string>> sourceFiles() {
    std::vector<std::pair<std::string, std::string>> files;
    // The iterator throws when there is no src folder, so a wrong working directory cannot pass
    // for a game without sources.
    for (const auto& e : fs::recursive_directory_iterator("src")) {
        const std::string path = e.path().generic_string();
        if (!e.is_regular_file() || path.starts_with("src/platform/")) continue;
        std::ifstream in(e.path());
        files.emplace_back(path, std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return files;
}

TEST(Robot, PressesEveryComponentThatTakesPresses) {
    const std::regex declares(R"(class (\w+) : public (\w+))");
    // Matches a handler that is overridden without parameters; a new kind of press handler has to
    // be added to this list to be noticed.
    const std::regex handles(R"(void (onPressed|onPressEnded|onClicked|onAreaPressed|onAreaReleased)\(\) override)");
    std::map<std::string, std::string> base;
    std::set<std::string> pressed;
    for (const auto& [path, text] : sourceFiles()) {
        for (auto m = std::sregex_iterator(text.begin(), text.end(), declares); m != std::sregex_iterator(); ++m)
            base[(*m)[1]] = (*m)[2];
        std::smatch cls;
        // A file counts as a whole: if it has a handler, the first class it declares goes into the
        // set.
        if (std::regex_search(text, handles) && std::regex_search(text, cls, declares)) pressed.insert(cls[1]);
    }
    // With an empty set the loops below would check nothing and pass.
    ASSERT_FALSE(pressed.empty());
    // Walks from each class up through its bases, so a class that merely inherits a handler must
    // be in the robot's list too. Asking count first keeps unknown bases from being added to the
    // map while it is being walked.
    for (const auto& [cls, parent] : base)
        for (std::string p = cls; !p.empty(); p = base.count(p) ? base[p] : "")
            if (pressed.count(p)) {
                EXPECT_TRUE(pressComponents().count(cls)) << cls << " takes presses";
            }
}

TEST(Robot, PressesEveryKeyTheGameBinds) {
    std::ifstream in("tests/robot/robot.json");
    const json robot = json::parse(in);
    const std::set<std::string> keys(robot["keys"].begin(), robot["keys"].end());
    // The pattern itself contains a bracket followed by a quote, which would end a plain raw
    // string, hence the re delimiter. Group 2 is the key's name, found where it is written as a
    // literal in the call.
    const std::regex bound(R"re((keyPressed|keyReleased|keyHeld|keyDown)\("([^"]+)"\))re");
    int bindings = 0;
    for (const auto& [path, text] : sourceFiles())
        for (auto m = std::sregex_iterator(text.begin(), text.end(), bound); m != std::sregex_iterator(); ++m, ++bindings)
            EXPECT_TRUE(keys.count((*m)[2])) << path << " binds the key " << (*m)[2];
    // Fails if the pattern no longer matches the way the game asks for keys, when the loop would
    // pass without a single check.
    EXPECT_GT(bindings, 0);
}

}  // namespace
}  // namespace zb::robot
