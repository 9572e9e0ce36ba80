// The player's files under --prefs: what is not a prefs store is refused and left as it was; a
// read-only store is read, played from, and never changed. The game's own save at its default
// location, damaged in any way, is kept aside and the game starts fresh. One store serves one
// running copy of the game.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <thread>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::runZolbar;

// Each test starts the real program through runZolbar with a --prefs path it has prepared, then
// checks the exit code, the output and the files left on disk. The first test crosses three
// unsuitable paths with five commands. The second builds one store, takes away its write
// permission and sends it dump, get, a game run and set in turn, comparing the bytes only at the
// end.
std::string bytesOf(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks at the folder's direct entries only, so a match inside a subfolder goes unseen.
bool anyDamagedCopy(const fs::path& dir) {
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
}

const std::vector<std::string> kGameRun = {"--headless", "--frames", "5"};

TEST(PrefsFiles, APathThatIsNotAPrefsStoreStopsEveryCommandAndIsLeftAsItWas) {
    test::TempDir tmp;
    const std::string folder = tmp.file("Documents");
    fs::create_directory(folder);
    std::ofstream(folder + "/thesis.txt") << "years of work";
    const std::string text = tmp.file("notes.txt");
    std::ofstream(text) << "shopping list";
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {{folder, "is a directory"}, {"/dev/null", "not a regular file"},
                          {text, "not an SQLite database"}};
    // Each command needs at least two words, because the trace below reads command[0] and
    // command[1].
    const std::vector<std::vector<std::string>> commands = {
        kGameRun, {"prefs", "dump"}, {"prefs", "get", "TotalBooks"}, {"prefs", "set", "TotalBooks", "5"},
        {"prefs", "delete-all"}};
    for (const auto& c : cases) {
        for (const auto& command : commands) {
            SCOPED_TRACE(c.path + " " + command[0] + " " + command[1]);
            std::vector<std::string> args = {"--prefs", c.path};
            args.insert(args.end(), command.begin(), command.end());
            auto r = runZolbar(args);
            EXPECT_NE(r.exitCode, 0);
            ASSERT_EQ(r.errLines().size(), 1u) << r.err;
            EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
            EXPECT_TRUE(r.out.empty()) << r.out;
        }
    }
    EXPECT_EQ(bytesOf(folder + "/thesis.txt"), "years of work");
    EXPECT_EQ(bytesOf(text), "shopping list");
    // One entry means that thesis.txt is still alone: no store or journal was created beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_FALSE(anyDamagedCopy(tmp.path));
}

// Runs the game with its user folders in `home`, so the default prefs location is there.
std::vector<std::string> withHome(const fs::path& home) {
    return {"env", "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
            "XDG_CONFIG_HOME=" + (home / "config").string()};
}

TEST(PrefsFiles, ADamagedSaveAtTheDefaultLocationIsKeptAsideAndTheGameStartsFresh) {
    // What a crash, a full disk or a stray write leaves in the save's place.
    const std::string store = [] {
        test::TempDir t;
        const std::string f = t.file("p.sqlite");
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                     "INSERT INTO prefs VALUES ('TotalBooks', 42);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return bytesOf(f);
    }();
    const std::string otherProgram = [] {
        test::TempDir t;
        const std::string f = t.file("o.sqlite");
        sqlite3* db = nullptr;
        sqlite3_open(f.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE invoices (id INTEGER);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        return bytesOf(f);
    }();
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"zero-filled", std::string(8192, '\0')},
        {"truncated in its header", store.substr(0, 10)},
        {"truncated after its header", store.substr(0, store.size() / 2)},
        {"overwritten with other bytes", std::string(4096, 'x')},
        {"another program's database", otherProgram},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir home;
        const fs::path folder = home.path / "data" / "Zolbar" / "Zolbar";
        fs::create_directories(folder);
        const std::string save = (folder / "prefs.sqlite").string();
        { std::ofstream(save, std::ios::binary) << c.bytes; }

        auto first = runZolbar(kGameRun, withHome(home.path));
        EXPECT_EQ(first.exitCode, 0) << first.err;
        size_t notices = 0;
        for (const auto& line : first.errLines()) notices += line.find("damaged") != std::string::npos;
        EXPECT_EQ(notices, 1u) << first.err;

        // The damaged bytes are kept beside a fresh, healthy store that the game saves into.
        std::string kept;
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                kept = bytesOf(e.path().string());
        }
        EXPECT_EQ(kept, c.bytes);
        EXPECT_EQ(bytesOf(save).substr(0, 15), "SQLite format 3");
        auto set = runZolbar({"prefs", "set", "TotalBooks", "7"}, withHome(home.path));
        EXPECT_EQ(set.exitCode, 0) << set.err;
        auto again = runZolbar(kGameRun, withHome(home.path));
        EXPECT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(again.err.find("damaged"), std::string::npos) << again.err;
        EXPECT_EQ(runZolbar({"prefs", "get", "TotalBooks"}, withHome(home.path)).out, "7\n");
    }
}

// File permissions do not stop root, so as root the store is read by an ordinary user.
std::vector<std::string> asOrdinaryUser() {
    // An empty prefix makes runZolbar start the program directly. With the prefix, the shell still
    // opens the output files as root before setpriv changes the user.
    if (geteuid() != 0) return {};
    return {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
}

TEST(PrefsFiles, AReadOnlyStoreIsReadAndPlayedFromButNeverChanged) {
    test::TempDir tmp;
    // mkdtemp creates the folder for its owner alone, so the other user could not even reach the
    // store without this. Group and others may list and enter, but not write.
    fs::permissions(tmp.path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    // Written with the default journal, as another tool or an older version leaves it.
    const std::string store = tmp.file("prefs.sqlite");
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
    // The value column has no declared type, so SQLite keeps 42 and 1 as integers and the dump can
    // be compared with a number.
    sqlite3_exec(db,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value);"
                 "INSERT INTO prefs VALUES ('TotalBooks', 42), ('Level02', 1);",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // This has to follow the inserts, which need a writable file. The bytes are taken after the
    // close, when the store is complete.
    fs::permissions(store, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = bytesOf(store);
    const auto user = asOrdinaryUser();

    auto dump = runZolbar({"--prefs", store, "prefs", "dump"}, user);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_EQ(nlohmann::json::parse(dump.out, nullptr, false).value("TotalBooks", -1), 42) << dump.out;
    auto get = runZolbar({"--prefs", store, "prefs", "get", "Level02"}, user);
    EXPECT_EQ(get.out, "1\n") << get.err;

    auto game = runZolbar({"--prefs", store, "--headless", "--frames", "400", "--scene", "1", "--input",
                           "tests/replays/level1-finish.jsonl"},
                          user);
    EXPECT_EQ(game.exitCode, 0) << game.err;
    // The notice is counted, not just searched for: it must appear exactly once in a run of 400
    // frames.
    size_t notices = 0;
    for (const auto& line : game.errLines())
        notices += line.find("cannot save progress") != std::string::npos;
    EXPECT_EQ(notices, 1u) << game.err;

    auto set = runZolbar({"--prefs", store, "prefs", "set", "TotalBooks", "0"}, user);
    EXPECT_NE(set.exitCode, 0);
    // The snapshot predates the first command, so this one comparison covers dump, get, the game
    // run and set together.
    EXPECT_EQ(bytesOf(store), before);
    EXPECT_FALSE(anyDamagedCopy(tmp.path));
}

// With no user data folder to be had (a HOME where none can be made, as an ordinary user) the
// game plays from memory, and says so once: what the player wins is kept for this run only.
TEST(PrefsFiles, NoDataFolderSaysOnceThatProgressIsKeptForThisRunOnly) {
    auto prefix = asOrdinaryUser();
    for (const char* a : {"env", "-u", "XDG_DATA_HOME", "HOME=/nonexistent"}) prefix.push_back(a);
    auto game = runZolbar({"--headless", "--frames", "400", "--scene", "1", "--input",
                           "tests/replays/level1-finish.jsonl"},
                          prefix);
    EXPECT_EQ(game.exitCode, 0) << game.err;
    size_t notices = 0;
    for (const auto& line : game.errLines())
        notices += line.find("progress is kept for this run only") != std::string::npos;
    EXPECT_EQ(notices, 1u) << game.err;
}

// Two copies of the game on one store would each write back the book balance they read and one
// would lose the other's books: while one copy runs, a second is refused with one line, and
// once the first has gone, the next starts.
TEST(PrefsFiles, ASecondCopyOfTheGameOnTheSameStoreIsRefused) {
    test::TempDir tmp;
    const std::string store = tmp.file("p.sqlite");
    const std::string bin = test::zolbarBinary();
    std::vector<std::string> args = {bin, "--prefs", store, "--headless", "--frames", "100000000", "--scene", "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t first = 0;
    ASSERT_EQ(posix_spawn(&first, bin.c_str(), &quiet, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&quiet);
    // The first copy holds the store once its lock is taken.
    auto held = [&] {
        const int fd = ::open((store + ".lock").c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) return false;
        const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return busy;
    };
    for (int i = 0; i < 1000 && !held(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(held()) << "the first copy never took the store";

    auto second = runZolbar({"--prefs", store, "--headless", "--frames", "5", "--scene", "1"});
    EXPECT_EQ(second.exitCode, 2) << second.err;
    ASSERT_EQ(second.errLines().size(), 1u) << second.err;
    EXPECT_NE(second.err.find("in use by another copy of the game"), std::string::npos) << second.err;

    ::kill(first, SIGTERM);
    int status = 0;
    ::waitpid(first, &status, 0);
    auto next = runZolbar({"--prefs", store, "--headless", "--frames", "5", "--scene", "1"});
    EXPECT_EQ(next.exitCode, 0) << next.err;
}

}  // namespace
}  // namespace zb
