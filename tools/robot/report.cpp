/*
 * Judges what the robot's exploration runs recorded and prints it as text. printExplored weighs
 * one scene's findings against the known list; report reads the scenes' JSON results from a
 * folder, folds their transitions into scene-to-scene edges with sceneGraph, expands the scene
 * table with readTable and asks taken about each row. Both return false only for something the
 * known list does not hold, so a stale entry is printed but does not fail. Entries of kind
 * "untaken" belong to report, the other kinds to printExplored, and each leaves the other's alone
 * when it looks for stale ones.
 */
#include "robot/report.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace zb::robot {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A screen key starts with its scene, ended by the first space; a key without a space is returned
// whole.
std::string sceneOfKey(const std::string& key) { return key.substr(0, key.find(' ')); }

// The story levels share one node in the picture: thirty copies of the same menus say nothing.
std::string pictureNode(const std::string& scene) {
    // The whole name must match: "Level12" becomes "Level N", while "Level" or "Level12b" keeps
    // its own node.
    static const std::regex level("Level[0-9]+");
    return std::regex_match(scene, level) ? "Level N" : scene;
}

// Five items with a limit of 3 give "a, b, c, +2 more"; the count of what was cut is added only
// when something was.
std::string joined(const std::vector<std::string>& items, size_t most) {
    std::string out;
    for (size_t i = 0; i < items.size() && i < most; ++i) out += (i ? ", " : "") + items[i];
    if (items.size() > most) out += ", +" + std::to_string(items.size() - most) + " more";
    return out;
}

// "{N}" and "{N+1}" in a row that names a range of levels.
std::string expand(std::string text, int n) {
    // Searches from the start after each replacement; this ends because the digits put in never
    // contain the placeholder. With n = 4, "{N} to {N+1}" becomes "4 to 5".
    auto put = [&](const std::string& what, int value) {
        for (size_t at; (at = text.find(what)) != std::string::npos;)
            text.replace(at, what.size(), std::to_string(value));
    };
    put("{N+1}", n + 1);
    put("{N}", n);
    return text;
}

}  // namespace

// A list that cannot be opened counts as empty, so every finding is then new. One that opens but
// does not parse, or has an entry without kind, scene or subject, throws.
Known Known::read(const std::string& file) {
    Known k;
    std::ifstream in(file);
    if (!in) return k;
    json j = json::parse(in);
    for (const auto& e : j["findings"])
        k.entries.push_back({e.at("kind"), e.at("scene"), e.at("subject"), e.value("issue", "")});
    return k;
}

// The entry's scene is a regular expression that must cover the whole scene name, its subject
// plain text found anywhere in the finding's. The first entry that fits wins, so a broad one hides
// narrower ones after it. The result points into `entries`, and callers keep such pointers to mark
// entries as seen: the list must not change meanwhile.
const Known::Entry* Known::match(const std::string& kind, const std::string& scene,
                                 const std::string& subject) const {
    for (const Entry& e : entries)
        if (e.kind == kind && std::regex_match(scene, std::regex(e.scene)) &&
            subject.find(e.subject) != std::string::npos)
            return &e;
    return nullptr;
}

bool printExplored(const ExploreResult& r, const Known& known, std::ostream& out) {
    std::set<std::string> keys;
    // Screens are counted by distinct key: one reached under two profiles counts once.
    for (const Visited& s : r.screens) keys.insert(s.key);
    out << "robot: " << r.scene << ": " << keys.size() << " screens, " << r.transitions.size()
        << " transitions, " << r.runs << " runs, " << r.frames << " frames in " << r.seconds
        << " s; slowest frame " << r.slowestFrameMs << " ms of processor time\n";
    bool ok = true;
    std::set<const Known::Entry*> seen;
    for (const Finding& f : r.findings) {
        const Known::Entry* k = known.match(f.kind, f.scene, f.subject);
        if (k) seen.insert(k);
        out << (k ? "  KNOWN (" + k->issue + ") " : "  FINDING ") << f.kind << " in " << f.scene
            << ": " << f.subject << "\n      " << f.detail << "\n      profile " << f.profile;
        if (!f.path.empty()) out << "; after: " << joined(f.path, 12);
        out << "\n";
        if (!k) ok = false;
    }
    for (const Known::Entry& e : known.entries) {
        // An entry can only be called stale if this run could have met it, so entries for other
        // scenes are passed over.
        if (!std::regex_match(r.scene, std::regex(e.scene)) || e.kind == "untaken" || seen.count(&e)) continue;
        // Not a failure: a fix that lands must not wait for this list; its keeper deletes it.
        out << "  NO LONGER SEEN: the known finding " << e.kind << " | " << e.scene << " | "
            << e.subject << " (" << e.issue << "); delete it from tests/robot/known_findings.json\n";
    }
    return ok;
}

std::vector<TableRow> readTable(const json& table) {
    std::vector<TableRow> rows;
    for (const auto& row : table.at("transitions")) {
        auto one = [&](int n) {
            // Placeholders are filled in from, to and action only; `by` and the values under
            // `sets` are taken as written.
            TableRow r{expand(row.at("from"), n), expand(row.at("to"), n), row.value("by", ""),
                       expand(row.value("action", ""), n), {}};
            const json sets = row.value("sets", json::object());
            for (const auto& [key, value] : sets.items())
                r.sets[key] = value.get<std::string>();
            rows.push_back(r);
        };
        if (row.contains("levels")) {
            // Both ends count: levels [1, 3] gives three rows, for n = 1, 2 and 3.
            for (int n = row["levels"][0]; n <= row["levels"][1]; ++n) one(n);
        } else {
            one(0);
        }
    }
    return rows;
}

// Gives one edge per pair of scenes, ordered by from and then to. taken relies on there being just
// one: it decides on the first edge that fits.
std::vector<SceneEdge> sceneGraph(const std::vector<json>& results) {
    std::map<std::pair<std::string, std::string>, SceneEdge> edges;
    for (const json& r : results)
        for (const auto& t : r["transitions"]) {
            const std::string to = t["to"];
            // Moves between screens of one scene are no edges here; only a scene change or
            // quitting is.
            if (to != "quit" && !to.starts_with("scene:")) continue;
            // 6 is the length of "scene:".
            const std::string from = sceneOfKey(t["from"]), next = to == "quit" ? "quit" : to.substr(6);
            SceneEdge& e = edges[{from, next}];
            e.from = from;
            e.to = next;
            const std::string action = t["action"];
            if (std::find(e.actions.begin(), e.actions.end(), action) == e.actions.end()) e.actions.push_back(action);
            // Kept for every transition, repeats included, unlike the actions: taken checks each
            // store that was left behind. The stores are not tied to the action that led to them.
            e.prefs.push_back(t.value("prefs", json::object()));
        }
    std::vector<SceneEdge> out;
    for (auto& [ends, e] : edges) {
        std::sort(e.actions.begin(), e.actions.end());
        out.push_back(e);
    }
    return out;
}

namespace {

// "Record.Member" read the way the game's readers read it; "Key" as stored.
std::string storedValue(const json& prefs, const std::string& name) {
    const size_t dot = name.find('.');
    const std::string key = name.substr(0, dot);
    if (!prefs.contains(key)) return "(none)";
    const json& v = prefs[key];
    if (dot == std::string::npos) return v.is_string() ? v.get<std::string>() : v.dump();
    // Parsing without exceptions: a value that is no string, or no valid JSON, ends up as a
    // non-object and reads as "(none)" below.
    json record = json::parse(v.is_string() ? v.get<std::string>() : "", nullptr, false);
    const std::string member = name.substr(dot + 1);
    if (!record.is_object() || !record.contains(member)) return "(none)";
    // Strings come back without quotes and other values as JSON text, so a stored 3 compares equal
    // to "3" in the table.
    return record[member].is_string() ? record[member].get<std::string>() : record[member].dump();
}

}  // namespace

// On false, `why` holds the reason for the printout; on true its text means nothing.
bool taken(const TableRow& row, const std::vector<SceneEdge>& edges, std::string& why) {
    why = "never taken";
    for (const SceneEdge& e : edges) {
        if (e.from != row.from || e.to != row.to) continue;
        bool byAction = row.action.empty();
        const std::regex wanted(row.action.empty() ? "." : row.action, std::regex::icase);
        // The row's action is a case-insensitive pattern found anywhere in a label, and one
        // fitting label is enough. A row without an action accepts any.
        for (const std::string& a : e.actions) byAction |= std::regex_search(a, wanted);
        if (!byAction) continue;
        // Every time it was taken it must have left what the row asks for.
        for (const auto& [name, value] : row.sets)
            for (const json& prefs : e.prefs)
                if (const std::string now = storedValue(prefs, name); now != value) {
                    why = "taken, but it left " + name + " at " + now + " instead of " + value;
                    return false;
                }
        return true;
    }
    return false;
}

bool report(const std::string& dataDir, const std::string& inDir, const std::string& dotFile,
            std::ostream& out) {
    std::vector<json> results;
    for (const auto& entry : fs::directory_iterator(inDir))
        if (entry.path().extension() == ".json") {
            std::ifstream in(entry.path());
            results.push_back(json::parse(in));
        }
    // Directory order is unspecified; sorting by scene keeps the output the same from run to run.
    std::sort(results.begin(), results.end(),
              [](const json& a, const json& b) { return a["scene"] < b["scene"]; });
    const std::vector<SceneEdge> edges = sceneGraph(results);

    std::map<std::string, std::set<std::string>> screensOf;
    long runs = 0, transitions = 0;
    double seconds = 0;
    for (const json& r : results) {
        for (const auto& s : r["screens"]) screensOf[r["scene"]].insert(s["key"].get<std::string>());
        runs += r["runs"].get<long>();
        transitions += long(r["transitions"].size());
        seconds += r["seconds"].get<double>();
    }
    size_t screens = 0;
    for (const auto& [scene, keys] : screensOf) screens += keys.size();
    out << "robot: " << results.size() << " scenes, " << screens << " screens, " << transitions
        << " transitions, " << runs << " runs, " << seconds << " s of exploring\n\nThe screens and the scenes they lead to:\n";
    for (const auto& [scene, keys] : screensOf) {
        out << "  " << scene << " (" << keys.size() << " screens)\n";
        for (const SceneEdge& e : edges)
            if (e.from == scene) out << "      -> " << e.to << "   by " << joined(e.actions, 4) << "\n";
    }

    // Unlike the known list, the table is required: parsing a file that could not be opened
    // throws.
    const json table = [&] {
        std::ifstream in(dataDir + "/screen_table.json");
        return json::parse(in);
    }();
    const Known known = Known::read(dataDir + "/known_findings.json");
    bool ok = true;
    int missing = 0;
    std::set<const Known::Entry*> seen;
    std::set<std::string> scenesRun;
    for (const json& r : results) scenesRun.insert(r["scene"]);
    out << "\nThe scene table, row by row:\n";
    for (const TableRow& row : readTable(table)) {
        if (!scenesRun.count(row.from)) continue;  // a partial run: only the scenes it explored
        std::string why;
        if (taken(row, edges, why)) continue;
        ++missing;
        const std::string subject = row.from + " -> " + row.to + " (" + row.by + ")";
        const Known::Entry* k = known.match("untaken", row.from, subject);
        out << (k ? "  KNOWN (" + k->issue + ") " : "  NOT TAKEN ") << subject << ": " << why << "\n";
        if (k) seen.insert(k);
        if (!k) ok = false;
    }
    if (missing == 0) out << "  every transition of the table was taken\n";
    for (const Known::Entry& e : known.entries) {
        if (e.kind != "untaken" || seen.count(&e) || !scenesRun.count(e.scene)) continue;
        out << "  NO LONGER SEEN: the known untaken row " << e.subject << " (" << e.issue
            << ") is taken now; delete it from tests/robot/known_findings.json\n";
    }

    if (!dotFile.empty()) {
        // Edges that fall together once levels share a node pool their labels: Level1 -> Level2
        // and Level2 -> Level3 both become "Level N" -> "Level N".
        std::map<std::pair<std::string, std::string>, std::set<std::string>> collapsed;
        // A picture's label names a button by its own name, not its whole path.
        auto shortName = [](std::string a) {
            // Keeps the first word and what follows the last slash: "tap Menu/Panel/Play" becomes
            // "tap Play". Labels without a slash after the first space stay whole.
            const size_t space = a.find(' '), slash = a.rfind('/');
            if (space != std::string::npos && slash != std::string::npos && slash > space)
                a = a.substr(0, space + 1) + a.substr(slash + 1);
            return a;
        };
        for (const SceneEdge& e : edges) {
            auto& labels = collapsed[{pictureNode(e.from), pictureNode(e.to)}];
            for (const std::string& a : e.actions) labels.insert(shortName(a));
        }
        std::ofstream dot(dotFile);
        dot << "digraph screens {\n  rankdir=LR;\n  node [shape=box, style=rounded, fontname=\"DejaVu Sans\"];\n"
               "  edge [fontname=\"DejaVu Sans\", fontsize=9];\n";
        std::map<std::string, size_t> nodeScreens;
        // The shared level node shows the sum of its levels' screens. A target with no screens of
        // its own, such as "quit", gets no line here; Graphviz creates it from the edge.
        for (const auto& [scene, keys] : screensOf) nodeScreens[pictureNode(scene)] += keys.size();
        for (const auto& [node, n] : nodeScreens)
            dot << "  \"" << node << "\" [label=\"" << node << "\\n" << n << " screens\"];\n";
        for (const auto& [ends, labels] : collapsed) {
            std::vector<std::string> list(labels.begin(), labels.end());
            dot << "  \"" << ends.first << "\" -> \"" << ends.second << "\" [label=\"" << joined(list, 3) << "\"];\n";
        }
        dot << "}\n";
    }
    return ok;
}

}  // namespace zb::robot
