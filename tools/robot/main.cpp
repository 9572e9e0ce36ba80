// zolbar_robot: plays the shipped scenes as a player would and fails on what a player would
// meet (see docs/screens.md).
//   zolbar_robot explore SCENE --data DIR --out FILE [--work DIR]
//       explores one scene of the build list; fails on findings the known list does not hold,
//       and on known findings it no longer sees
//   zolbar_robot report --data DIR --in DIR [--dot FILE]
//       merges the scenes' results into the graph of screens, prints it, writes it as a graph
//       file, and fails on every transition of the scene table it could not take
#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "platform/log.hpp"
#include "robot/explorer.hpp"
#include "robot/report.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

json readJson(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file);
    return json::parse(in);
}

int explore(const std::string& scene, const std::string& data, const std::string& out,
            std::string work, float slowFrameMs) {
    using namespace zb::robot;
    const json robot = readJson(data + "/robot.json");
    ExploreOptions o;
    o.scene = scene;
    // Every run writes a prefs store and a backend database, committed write by write: in
    // memory-backed files that costs nothing.
    if (work.empty()) {
        std::error_code ec;
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm : fs::temp_directory_path();
        work = (base / ("zolbar-robot-" + std::to_string(::getpid()))).string();
    }
    o.workDir = work + "/" + scene;
    o.replayDir = (fs::path(data) / robot.value("replays", "../replays")).lexically_normal().string();
    // The story levels are one template thirty times: they are played by the profiles named for
    // them, the other scenes by every profile.
    const json build = readJson("assets/scenes/build.json");
    const bool storyLevel = scene.find_first_not_of("0123456789") == std::string::npos &&
                            std::stoul(scene) < build["scenes"].size() &&
                            build["scenes"][std::stoul(scene)].get<std::string>().ends_with(".tmj");
    const json levelProfiles = robot.value("storyLevelProfiles", json::array());
    for (const auto& [name, p] : robot["profiles"].items())
        if (!storyLevel || levelProfiles.empty() ||
            std::find(levelProfiles.begin(), levelProfiles.end(), name) != levelProfiles.end())
            o.profiles.push_back({name, p["prefs"]});
    if (storyLevel) {
        o.maxDepth = robot.value("storyLevelDepth", o.maxDepth);
        const json tapToFly = robot.value("tapToFlyLevels", json::array());
        if (std::find(tapToFly.begin(), tapToFly.end(), std::stoi(scene)) == tapToFly.end())
            o.seed = robot.value("storyLevelSeed", o.seed);
    }
    for (const auto& name : robot.value("finishShows", json::array())) o.finishShows.push_back(name);
    for (const auto& k : robot["keys"]) o.keys.push_back(k.get<std::string>());
    o.mustShow = robot.value("mustShow", json::array());
    o.slowFrameMs = slowFrameMs;
    // A fresh machine: no settings of the player's reach the runs.
    ::setenv("ZOLBAR_SETTINGS", (o.workDir + "-settings.json").c_str(), 1);
    zb::log::setStderrEnabled(false);

    if (!out.empty()) fs::remove(out);  // a run that stops half-way leaves no old result behind
    ExploreResult result = zb::robot::explore(o);
    std::error_code ec;
    fs::remove_all(o.workDir, ec);
    if (!out.empty()) {
        fs::create_directories(fs::path(out).parent_path());
        std::ofstream(out) << result.toJson().dump(1) << "\n";
    }
    Known known = Known::read(data + "/known_findings.json");
    return printExplored(result, known, std::cout) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Zolbar's robot: plays every scene as a player would and reports what it meets"};
    std::string data = "tests/robot", out, work, in, dot;
    std::string scene;
    float slowFrameMs = 50;
    auto* ex = cli.add_subcommand("explore", "Explore one scene of the build list");
    ex->add_option("scene", scene, "Scene name or build index")->required();
    ex->add_option("--data", data, "The robot's data folder");
    ex->add_option("--out", out, "Write the result here (JSON)");
    ex->add_option("--work", work, "Scratch folder for the runs");
    ex->add_option("--slow-frame-ms", slowFrameMs, "A frame slower than this is a finding");
    auto* rep = cli.add_subcommand("report", "Merge the scenes' results and compare them with the scene table");
    rep->add_option("--data", data, "The robot's data folder");
    rep->add_option("--in", in, "Folder of the scenes' results")->required();
    rep->add_option("--dot", dot, "Write the graph of screens here");
    cli.require_subcommand(1);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    try {
        if (*ex) return explore(scene, data, out, work, slowFrameMs);
        return zb::robot::report(data, in, dot, std::cout) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "zolbar_robot: " << e.what() << "\n";
        return 2;
    }
}
