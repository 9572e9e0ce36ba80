// Where a run's random seed comes from. A player's start has fresh luck; a recording keeps its
// seed so that it replays exactly; --seed fixes it; a replay recorded before recordings kept a
// seed is played on the default one, which its route was found with.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "platform/engine.hpp"
#include "platform/replay.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

struct Start {
    Start(const char* name, bool headless = false, std::optional<uint64_t> seed = std::nullopt,
          std::string input = "", std::string record = "")
        : name(name), headless(headless), seed(seed), input(std::move(input)), record(std::move(record)) {}
    const char* name;
    bool headless;                 // false: a player's start in a window
    std::optional<uint64_t> seed;  // --seed
    std::string input, record;     // --input, --record
};

struct Started {
    uint64_t seed = 0;
    std::vector<float> pipes;  // the tap-to-fly level draws their heights as it loads
};

Started startLevel10(const Start& s) {
    SCOPED_TRACE(s.name);
    test::TempDir tmp;
    app::RunOptions o;
    o.prefsFile = tmp.file("p.sqlite");
    o.scene = "10";
    o.headless = s.headless;
    o.seed = s.seed;
    o.inputFile = s.input;
    o.recordFile = s.record;
    app::GameSession session(o);
    std::string error;
    EXPECT_TRUE(session.start(error)) << error;
    session.frame(app::kHeadlessStep);
    Started out{session.seed(), {}};
    for (Object* p : session.engine().roots())
        if (p->name == "Pipe(Clone)") out.pipes.push_back(p->transform.position().y);
    EXPECT_EQ(out.pipes.size(), 9u);
    return out;
}

std::string firstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

TEST(FreshLuck, APlayersStartIsFreshAndEveryScriptedRunRepeats) {
    test::TempDir tmp;
    const std::string recording = tmp.file("window.jsonl");
    const std::string old = tmp.file("old.jsonl");  // as every replay was written before seeds
    std::ofstream(old) << R"({"frame": 5, "type": "tap", "x": 640, "y": 360})" << "\n";
    const std::string seeded = tmp.file("seeded.jsonl");
    std::ofstream(seeded) << SeedJsonLine(42) << "\n";

    const Started first = startLevel10({"a player's start"});
    const Started second = startLevel10({"another player's start"});
    EXPECT_NE(first.seed, second.seed);
    EXPECT_NE(first.pipes, second.pipes);

    const Started defaultRun = startLevel10({"seed 1", true, 1});
    struct Case {
        Start start;
        uint64_t seed;
        std::vector<float> pipes;  // empty: those of a run with --seed `seed`
    } cases[] = {
        {{"--seed in a window", false, 77}, 77, {}},
        {{"--seed headless", true, 77}, 77, {}},
        {{"headless without a seed", true}, 1, defaultRun.pipes},
        {{"a replay without a seed line", false, std::nullopt, old}, 1, defaultRun.pipes},
        {{"a replay with one", false, std::nullopt, seeded}, 42, {}},
        {{"--seed over the replay's", true, 5, seeded}, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start.name);
        const Started run = startLevel10(c.start);
        EXPECT_EQ(run.seed, c.seed);
        EXPECT_EQ(run.pipes, c.pipes.empty() ? startLevel10({"the same seed", true, c.seed}).pipes : c.pipes);
    }

    // A window run is recorded with its fresh seed first and replays on it, headless or not.
    const Started recorded = startLevel10({"recorded", false, std::nullopt, "", recording});
    EXPECT_EQ(firstLine(recording), SeedJsonLine(recorded.seed));
    for (bool headless : {true, false}) {
        const Started replayed = startLevel10({"replayed", headless, std::nullopt, recording});
        EXPECT_EQ(replayed.seed, recorded.seed);
        EXPECT_EQ(replayed.pipes, recorded.pipes);
    }
}

}  // namespace
}  // namespace zb
