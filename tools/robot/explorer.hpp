// The robot: plays one shipped scene headless as a player would, pressing every button, key and
// tap target breadth-first from every screen it reaches, and writes down what it finds.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.hpp"

namespace zb::robot {

// What the player has done before: the prefs store the scene starts with.
struct Profile {
    std::string name;
    nlohmann::json prefs;  // key -> int, float or string
};

// One thing a player does, then the robot lets the game run until the screen settles.
struct Action {
    enum class Kind { Tap, TapScreen, Key, Wait, Finish };
    Kind kind = Kind::Tap;
    std::string target;  // object path of a tap; key name; replay file of Finish
    Vec2 window;         // where a tap lands, window pixels from the top-left corner
    bool button = false;  // a button, which must do something when pressed

    std::string label() const;
    nlohmann::json toJson() const;
};

// Something wrong that the robot saw. `kind` and `subject` name it across runs; `detail` and
// `path` say what it looked like and how to get there.
struct Finding {
    std::string kind;
    std::string scene;
    std::string subject;
    std::string detail;
    std::string profile;
    std::vector<std::string> path;

    std::string id() const { return kind + " | " + scene + " | " + subject; }
    nlohmann::json toJson() const;
};

// A screen the robot reached: its scene and what can be pressed on it.
struct Visited {
    std::string key;
    std::string scene;
    std::string profile;
    int depth = 0;
    std::vector<Action> path;
};

struct Transition {
    std::string from;    // screen key
    std::string action;  // label
    std::string to;      // screen key, or "scene:<name>", "quit"
    std::string profile;
    nlohmann::json prefs;  // a scene change: the prefs store as the next scene finds it
};

struct ExploreOptions {
    std::string scene;       // name or build index as the build list has it
    std::string workDir;     // scratch folder for the runs' prefs stores
    std::string replayDir;   // recorded finishes of the story levels (level<N>-finish.jsonl)
    std::vector<Profile> profiles;
    std::vector<std::string> keys;  // every key the game binds
    nlohmann::json mustShow;        // texts some screens must show (see screen_table.json)
    uint64_t seed = 1;              // of the random source, as the recorded finishes were played
    std::vector<std::string> finishShows;  // objects one of which shows once a level is over
    int maxDepth = 4;
    int maxScreens = 48;  // per profile
    int settleFrames = 120;
    int waitFrames = 3600;
    float slowFrameMs = 50;
};

struct ExploreResult {
    std::string scene;
    std::vector<Visited> screens;
    std::vector<Transition> transitions;
    std::vector<Finding> findings;
    long runs = 0;
    long frames = 0;
    double slowestFrameMs = 0;
    double seconds = 0;

    nlohmann::json toJson() const;
};

ExploreResult explore(const ExploreOptions& options);

// Components that act on a press of their object: a collider or screen image carrying one of
// them is a button. The robot's own test keeps this list in step with the components that
// take presses.
const std::set<std::string, std::less<>>& pressComponents();

}  // namespace zb::robot
