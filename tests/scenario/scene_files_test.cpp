// Scene paths that name something other than a readable scene: one line, a non-zero exit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::runZolbar;

// Each row of a table of unusable scenes becomes a test of its own, which writes the row's
// contents to a temporary file or takes its path as it stands, then runs three headless frames.
// Such a scene must end the program with status 2 and a single line holding the path and the
// expected piece. The last test covers the milder case, where the file is readable and only
// objects in it are wrong, so the run still exits with 0.
struct BadScene {
    const char* name;
    const char* fileName;  // written into a temporary folder; empty: `path` as it is
    std::string contents;
    const char* path;
    const char* expected;  // a piece of the one error line
};

// Depth 2 gives {"objects": [{"children": [{"children": []}]}]}. The brackets balance at any
// depth, so the text is valid JSON and its nesting is the only thing to refuse.
std::string deepChildren(int depth) {
    std::string s = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) s += "{\"children\": [";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

class SceneFileErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneFileErrors, OneLineNamingTheFileAndANonZeroExit) {
    const BadScene& c = GetParam();
    test::TempDir tmp;
    std::string path = c.path;
    // The choice rests on fileName, not on contents, since the empty.tmj row needs a file with
    // nothing in it.
    if (*c.fileName) {
        path = tmp.file(c.fileName);
        std::ofstream(path, std::ios::binary) << c.contents;
    }
    // The marker text is already written and closed here. Growing the file to 65 * 1048576 =
    // 68157440 bytes fills the rest with zeros, without holding them in memory.
    if (c.contents == "<sparse>") fs::resize_file(path, std::uintmax_t{65} << 20);
    auto r = runZolbar({"--prefs", tmp.file("p.sqlite"), "--headless", "--frames", "3", "--scene", path});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(path + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
}

// The lambda makes each row's name part of the test's name, so names must be unique and use only
// letters, digits and underscores. In the overflow row, 1e400 is well-formed but beyond the range
// of a double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneFileErrors,
    ::testing::Values(
        BadScene{"directory", "", "", "assets/levels", "is a directory"},
        BadScene{"device", "", "", "/dev/zero", "not a regular file"},
        BadScene{"oversized", "huge.tmj", "<sparse>", "", "is larger than"},
        BadScene{"empty", "empty.tmj", "", "", "not valid JSON"},
        BadScene{"number_overflow", "overflow.scene.json", "{\"objects\": [1e400]}", "",
                 "not valid JSON"},
        BadScene{"map_with_wrong_types", "types.tmj",
                 R"({"type": "map", "layers": [{"type": "objectgroup", "objects": [{"x": "left"}]}]})",
                 "", "not a readable Tiled map"},
        BadScene{"nested_past_any_scene", "deep.scene.json", deepChildren(200000), "",
                 "nests deeper than"},
        BadScene{"map_layers_not_a_list", "layers.tmj", R"({"type": "map", "layers": 5})", "",
                 "'layers' must be a list"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bad object is reported and skipped, as always: a member of the wrong type is only that
// object's fault.
TEST(SceneFiles, BadObjectsAreReportedAndSkipped) {
    test::TempDir tmp;
    const std::pair<std::string, std::string> cases[] = {
        {"name.scene.json", R"({"objects": [{"name": 5}, {"prefab": 7}]})"},
        {"tag.scene.json", R"({"objects": [{"tag": [1]}, {"layer": "front"}]})"},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        std::string path = tmp.file(name);
        std::ofstream(path) << contents;
        auto r = runZolbar({"--prefs", tmp.file("p.sqlite"), "--headless", "--frames", "3", "--scene", path});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Each file holds two bad objects, and a report of either one satisfies this check.
        EXPECT_NE(r.err.find("ERROR " + path + ": object"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("unexpected failure"), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace zb
