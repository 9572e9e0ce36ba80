// What the robot says about its runs: findings against the list of known ones, and the graph of
// screens against the scene table.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "robot/explorer.hpp"

namespace zb::robot {

// Findings the robot must see until their fixes land (known_findings.json). An entry matches a
// finding of its kind, in a scene its pattern matches whole, whose subject contains the entry's.
struct Known {
    struct Entry {
        std::string kind, scene, subject, issue;
    };
    std::vector<Entry> entries;

    static Known read(const std::string& file);
    const Entry* match(const std::string& kind, const std::string& scene,
                       const std::string& subject) const;
};

// Prints one scene's result, and the known findings of the scene it no longer sees; false when
// it holds a finding the known list lacks.
bool printExplored(const ExploreResult& result, const Known& known, std::ostream& out);

// One row of the scene table: from a scene, by a trigger, to a scene ("quit": the game ends).
struct TableRow {
    std::string from, to, by;
    std::string action;  // a pattern the robot's action must match; empty: any
    // What the move must leave in the prefs store: "Record.Member" or "Key" -> value as text.
    std::map<std::string, std::string> sets;
};
std::vector<TableRow> readTable(const nlohmann::json& table);

// The scenes' graph: one edge per (from scene, to scene) with the actions that took it.
struct SceneEdge {
    std::string from, to;
    std::vector<std::string> actions;
    std::vector<nlohmann::json> prefs;  // the store after each time it was taken
};
std::vector<SceneEdge> sceneGraph(const std::vector<nlohmann::json>& results);
// Whether a row's transition is among the edges; `why` says what it lacks when it is not.
bool taken(const TableRow& row, const std::vector<SceneEdge>& edges, std::string& why);

// Merges the results in `inDir`, prints the graph and the table rows it could not take, writes
// the graph file; false when a row was not taken and is not a known finding.
bool report(const std::string& dataDir, const std::string& inDir, const std::string& dotFile,
            std::ostream& out);

}  // namespace zb::robot
