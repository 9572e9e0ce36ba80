/*
 * Runs the real program with good and bad command lines and judges it only from outside: its exit
 * code, its two output streams and the files it leaves. The bad command lines are a table of
 * parameterized cases that share one check, while help, display, screenshot, replay and prefs
 * behaviour have tests of their own. Each test passes `--prefs` with a file in its own temporary
 * folder, except the help test, which passes no store at all. Where several runs share a store,
 * the later ones depend on what the earlier ones wrote, so their order matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>

#include "case_name.hpp"
#include "own_display.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

using test::runZolbar;

// One refused command line. `args` holds just what follows the `--prefs FILE` pair the test puts
// in front.
struct BadArgs {
    std::vector<std::string> args;
    const char* expected;  // a piece of the one line on standard error

    // gtest finds this friend through the argument's type; without it a failing case would be
    // printed as raw bytes.
    friend void PrintTo(const BadArgs& b, std::ostream* os) {
        *os << "zolbar";
        for (const auto& a : b.args) *os << ' ' << a;
    }
};

// gtest wants unique case names without spaces or dashes, so the joined arguments, for example
// "--headless --frames -3 ", go through `caseName` first. Two cases with the same arguments would
// clash.
std::string argsName(const ::testing::TestParamInfo<BadArgs>& info) {
    std::string line;
    for (const auto& a : info.param.args) line += a + " ";
    return test::caseName(line);
}

class CommandLineErrors : public ::testing::TestWithParam<BadArgs> {};

TEST_P(CommandLineErrors, OneClearLineAndNonZeroExit) {
    test::TempDir tmp;
    // The store comes first so that a subcommand can follow it: the case {"prefs", "get"} runs as
    // `--prefs <folder>/p.sqlite prefs get`.
    std::vector<std::string> args = {"--prefs", tmp.file("p.sqlite")};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    auto r = runZolbar(args);
    EXPECT_NE(r.exitCode, 0);
    // One line means the message and nothing else, so an extra log or library line also fails the
    // case. The assert stops here because the text check is of no use on the wrong output.
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find(GetParam().expected), std::string::npos) << r.err;
}

// `expected` is matched as a substring, so a bare "--frames" only asks that the option is named,
// while longer pieces pin the wording. The sizes cover two separate checks: "big" fails the WxH
// form, "0x0" and "00x00" have the form but fall under the minimum of 16. /dev/zero never reaches
// an end of file, so it has to be refused before it is read.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineErrors,
    ::testing::Values(
        BadArgs{{"--bogus"}, "--bogus"}, BadArgs{{"--headless"}, "--headless needs --frames N"},
        BadArgs{{"--headless", "--frames", "-3"}, "--frames"},
        BadArgs{{"--headless", "--frames", "2", "--size", "big"}, "--size must be WxH"},
        BadArgs{{"--headless", "--frames", "2", "--input", "no/such/file.jsonl"},
                "cannot read the input file 'no/such/file.jsonl': no such file"},
        BadArgs{{"--headless", "--frames", "2", "--input", "/tmp"}, "'/tmp': is a directory, not a file"},
        BadArgs{{"--headless", "--frames", "2", "--input", "/dev/zero"},
                "'/dev/zero': is not a regular file (a device, pipe or socket)"},
        BadArgs{{"--headless", "--frames", "2", "--scene", "NoSuchScene"},
                "cannot load scene 'NoSuchScene'"},
        BadArgs{
            {"--headless", "--frames", "2", "--scene", "tests/fixtures/scenes/broken.scene.json"},
            "not valid JSON"},
        BadArgs{{"--headless", "--frames", "-5"}, "--frames takes a whole number from 0 to"},
        BadArgs{{"--headless", "--frames", "1e9"}, "--frames takes a whole number from 0 to"},
        BadArgs{{"--headless", "--frames", "2", "--seed", "-1"}, "--seed takes a whole number"},
        BadArgs{{"--headless", "--frames", "2", "--size", "00x00"}, "each side from 16"},
        BadArgs{{"--headless", "--frames", "2", "--size", "0x0"}, "each side from 16"},
        BadArgs{{"--frames", "10", "--screenshot", "a.png", "--at-frame", "50"},
                "--at-frame 50 is past the end of the run"},
        BadArgs{{"prefs", "get"}, "prefs"}, BadArgs{{"prefs", "frobnicate"}, "frobnicate"}),
    argsName);

TEST(CommandLine, HelpListsTheOptions) {
    auto r = runZolbar({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // The names are looked for on standard output, so help printed to standard error would not
    // pass.
    for (const char* option : {"--prefs", "--scene", "--headless", "--frames", "--size", "--input",
                               "--record", "--seed", "--screenshot", "prefs"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// With no display SDL would draw the game into memory and play it there for ever: the run stops
// at once instead, with one line (the runtime folder is set so no display library adds its own).
TEST(CommandLine, NoDisplayIsOneLineAndANonZeroExit) {
    test::TempDir tmp;
    // `timeout` ends a run that plays on after 60 seconds and then exits with 124. SDL_VIDEODRIVER
    // is cleared too, since a value inherited from the caller could choose a driver that needs no
    // display.
    auto r = runZolbar({"--prefs", tmp.file("p.sqlite")},
                       {"timeout", "60", "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                        "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR=" + tmp.path.string()});
    // The exact code matters here: it tells the program's own refusal from a run that `timeout`
    // had to kill.
    EXPECT_EQ(r.exitCode, 2) << r.err;
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    // Headless runs need none.
    r = runZolbar({"--prefs", tmp.file("p.sqlite"), "--headless", "--frames", "2"},
                  {"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// A screenshot is what such a run is for: it ends with the picture instead of playing on.
TEST(CommandLine, AScreenshotWithoutFramesEndsTheRunWithThePicture) {
    // The run below is not headless, so it needs a display; this object has to live until that run
    // has ended.
    test::OwnDisplay display;
    test::TempDir tmp;
    const std::string png = tmp.file("shot.png");
    // No `--frames` is given, so the picture at frame 2 is the only thing that can end the run.
    auto r = runZolbar({"--prefs", tmp.file("p.sqlite"), "--screenshot", png, "--at-frame", "2"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(std::ifstream(png).good());
}

TEST(CommandLine, BadReplayLineNamesFileAndLine) {
    test::TempDir tmp;
    std::string replay = tmp.file("bad.jsonl");
    std::ofstream(replay) << "{\"frame\": 1, \"type\": \"key\", \"key\": \"w\", \"down\": true}\n"
                          << "{\"frame\": 2, \"type\": \"wiggle\"}\n";
    auto r = runZolbar({"--prefs", tmp.file("p.sqlite"), "--headless", "--frames", "2", "--scene",
                        "tests/fixtures/scenes/first.scene.json", "--input", replay});
    EXPECT_NE(r.exitCode, 0);
    ASSERT_EQ(r.errLines().size(), 1u) << r.err;
    EXPECT_NE(r.err.find("bad.jsonl:2"), std::string::npos) << r.err;
}

TEST(CommandLine, PrefsSubcommandsWorkOnAFileAndSurviveADamagedOne) {
    test::TempDir tmp;
    std::string db = tmp.file("p.sqlite");
    // Each call is a separate run of the program, so a value read back later must have reached the
    // file.
    EXPECT_EQ(runZolbar({"--prefs", db, "prefs", "set", "Level02", "1"}).exitCode, 0);
    EXPECT_EQ(runZolbar({"--prefs", db, "prefs", "set", "Name", "Borvik"}).exitCode, 0);
    auto get = runZolbar({"--prefs", db, "prefs", "get", "Level02"});
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.out, "1\n");
    auto dump = runZolbar({"--prefs", db, "prefs", "dump"});
    // The dump keeps the two kinds apart: 1 comes out as a bare number, Borvik as a quoted string.
    EXPECT_NE(dump.out.find("\"Level02\": 1"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("\"Name\": \"Borvik\""), std::string::npos) << dump.out;

    // A store SQLite calls corrupt: reading it changes nothing; the first write moves it aside.
    std::filesystem::resize_file(db, 100);
    // The file is now cut to 100 bytes, the length of SQLite's header. The side files go as well,
    // because SQLite could otherwise restore pages from a leftover write-ahead log; `remove` does
    // not mind if they are absent.
    std::filesystem::remove(db + "-wal");
    std::filesystem::remove(db + "-shm");
    auto after = runZolbar({"--prefs", db, "prefs", "dump"});
    EXPECT_NE(after.exitCode, 0) << after.err;
    EXPECT_NE(after.err.find("cannot be read"), std::string::npos) << after.err;
    // The size is still 100, so the failed read neither repaired nor replaced the file.
    EXPECT_EQ(std::filesystem::file_size(db), 100u);
    auto set = runZolbar({"--prefs", db, "prefs", "set", "Level02", "1"});
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_NE(set.err.find("moved it to"), std::string::npos) << set.err;
    // The value comes from the new store that the write began after moving the damaged one aside.
    EXPECT_EQ(runZolbar({"--prefs", db, "prefs", "get", "Level02"}).out, "1\n");
}

}  // namespace
}  // namespace zb
