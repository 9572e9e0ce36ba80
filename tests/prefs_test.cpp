/*
 * Exercises zb::Prefs mostly on real files in a temporary directory: values survive closing, a
 * killed process and a flush, and each kind of bad file gets its own treatment. A corrupt database
 * is moved aside and replaced when opened for writing, while a file that was never a prefs
 * database is refused and left alone. The fixture supplies the directory and the store's path, and
 * free helpers build, cut and read files. The loops over damaged and foreign files call TearDown
 * and SetUp by hand, so both must stay repeatable within one test.
 */
#include "platform/prefs.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/log.hpp"

namespace fs = std::filesystem;

namespace {

class PrefsFile : public ::testing::Test {
  protected:
    // The process id separates tests running at the same time in different processes, and the
    // counter separates repeated calls within one process. Each call therefore moves `dir` and
    // `file` to a new place.
    void SetUp() override {
        static int counter = 0;
        dir = fs::temp_directory_path() /
              ("zolbar-prefs-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // A reused process id could bring back the name of a directory left by a killed run, and
        // its old files would leak into the test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.sqlite").string();
    }
    // Gives permissions back before removing, because one case strips a file of all of them. The
    // error_code overloads keep a failed cleanup from throwing out of the fixture.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        for (auto& e : fs::directory_iterator(dir, ec))
            fs::permissions(e, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // Names of the databases that were set aside. The -wal and -shm companions are left out so
    // that one damaged store counts once. Directory order is unspecified, so callers should index
    // the result only after checking its size.
    std::vector<std::string> damagedCopies() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir)) {
            std::string name = e.path().filename().string();
            if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") &&
                !name.ends_with("-shm"))
                out.push_back(name);
        }
        return out;
    }

    fs::path dir;
    std::string file;
};

TEST_F(PrefsFile, EachTypeRoundTripsInMemoryAndThroughReopen) {
    // A key full of SQL would break a store that built statements from strings.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    auto fill = [&](zb::Prefs& p) {
        p.writeInt("TotalBooks", -42);
        p.writeFloat("Volume", 0.25f);
        p.writeString("StoreData", "{\"Music\": \"True\"}");
        // The explicit length keeps the zero byte and the "b" after it; built from the bare
        // literal, the string would end at "a" and the test would miss truncation.
        p.writeString(nasty, std::string("a\0b", 3));
        p.writeString("", "empty key");
    };
    auto check = [&](const zb::Prefs& p) {
        EXPECT_EQ(p.readInt("TotalBooks"), -42);
        EXPECT_EQ(p.readFloat("Volume"), 0.25f);
        EXPECT_EQ(p.readString("StoreData"), "{\"Music\": \"True\"}");
        EXPECT_EQ(p.readString(nasty), std::string("a\0b", 3));
        EXPECT_EQ(p.readString(""), "empty key");
        // Five distinct keys were written, and the empty key counts as one of them.
        EXPECT_EQ(p.entries().size(), 5u);
    };
    zb::Prefs mem = zb::Prefs::inMemory();
    fill(mem);
    check(mem);
    {
        // The inner scope destroys this store before the next one opens, so the second check reads
        // what reached the file.
        zb::Prefs p(file);
        fill(p);
    }
    zb::Prefs reopened(file);
    EXPECT_EQ(reopened.path(), file);
    check(reopened);
}

// Each row reads one key as all three types. The fallbacks -1, -1.0f and "fb" differ from the
// stored values and from the built-in defaults, so a wrong conversion shows. The string "7" read
// as an int gives -1, not 7: values are not converted between types.
TEST_F(PrefsFile, ReadingAnotherTypeOrAMissingKeyGivesTheFallback) {
    zb::Prefs p = zb::Prefs::inMemory();
    p.writeInt("i", 5);
    p.writeFloat("f", 1.5f);
    p.writeString("s", "7");
    struct Case {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        {"i", 5, -1.0f, "fb"},
        {"f", -1, 1.5f, "fb"},
        {"s", -1, -1.0f, "7"},
        {"missing", -1, -1.0f, "fb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(p.readInt(c.key, -1), c.asInt);
        EXPECT_EQ(p.readFloat(c.key, -1.0f), c.asFloat);
        EXPECT_EQ(p.readString(c.key, "fb"), c.asString);
    }
    // With no fallback given, a missing key reads as zero or as the empty string.
    EXPECT_EQ(p.readInt("missing"), 0);
    EXPECT_EQ(p.readString("missing"), "");
    // Writing another type replaces the value and its type.
    p.writeString("i", "now text");
    EXPECT_EQ(p.readInt("i", -1), -1);
    EXPECT_EQ(p.readString("i"), "now text");
}

TEST_F(PrefsFile, DeleteKeyDeleteAllAndEntries) {
    zb::Prefs p(file);
    p.writeString("b", "x");
    p.writeInt("a", 1);
    p.writeFloat("c", 2.0f);
    // Written as b, a, c but expected as a, b, c: entries come back in key order, and the type
    // checks below rely on that.
    auto all = p.entries();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].key, "a");
    EXPECT_EQ(all[0].type(), zb::Prefs::Type::Int);
    EXPECT_EQ(all[1].type(), zb::Prefs::Type::String);
    EXPECT_EQ(all[2].type(), zb::Prefs::Type::Float);
    EXPECT_TRUE(p.erase("a"));
    EXPECT_FALSE(p.has("a"));
    EXPECT_TRUE(p.has("b"));
    EXPECT_TRUE(p.eraseAll());
    EXPECT_TRUE(p.entries().empty());
    // A second store opens the same file while `p` is still open, so the deletion must already be
    // visible outside the object that made it.
    EXPECT_TRUE(zb::Prefs(file).entries().empty());
}

// The child process writes and dies without any cleanup, then the parent opens what is left. This
// holds only if a write is in the files by the time its call returns, with nothing waiting for the
// destructor.
TEST_F(PrefsFile, EveryWriteSurvivesAKilledProcess) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        zb::Prefs p(file);
        p.writeInt("TotalBooks", 1);
        p.writeInt("TotalBooks", 2);
        p.writeString("Mission3", "{\"Star1\": \"True\"}");
        // Erasing a key that does not exist must not disturb the writes before and after it.
        p.erase("nothing");
        p.writeFloat("last", 3.5f);
        raise(SIGKILL);  // no destructor, no close, no checkpoint
        // Keeps the child from running on into the parent's half of the test should raise ever
        // return; the parent would then see a normal exit and fail at WIFSIGNALED.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Capturing starts before the reopen, so picking up after a killed writer has to pass without
    // a log line.
    zb::log::Capture cap;
    zb::Prefs p(file);
    EXPECT_EQ(p.readInt("TotalBooks"), 2);
    EXPECT_EQ(p.readString("Mission3"), "{\"Star1\": \"True\"}");
    EXPECT_EQ(p.readFloat("last"), 3.5f);
    EXPECT_TRUE(cap.lines().empty());
}

TEST_F(PrefsFile, FlushFoldsTheJournalIntoTheFile) {
    zb::Prefs p(file);
    p.writeInt("a", 1);
    // The journal has to hold something first, or the zero size after the flush would prove
    // nothing. The store stays open throughout, because SQLite normally deletes the journal when
    // the last connection closes.
    ASSERT_GT(fs::file_size(file + "-wal"), 0u);
    p.Flush();
    EXPECT_EQ(fs::file_size(file + "-wal"), 0u);
    EXPECT_EQ(p.readInt("a"), 1);
}

// Writes a real store big enough to span many pages, folded into the main file.
void writeBigStore(const std::string& file) {
    zb::Prefs p(file);
    // The values alone take 400 * 200 = 80,000 bytes, more than SQLite's largest page of 65,536,
    // so cutting the file in half loses whole pages.
    for (int i = 0; i < 400; ++i) p.writeString("key" + std::to_string(i), std::string(200, 'v'));
    p.Flush();
}

// The journal files go too: SQLite could otherwise restore the lost pages from a leftover -wal.
// Removing a file that is not there is no error.
void truncateTo(const std::string& file, uintmax_t size) {
    fs::resize_file(file, size);
    fs::remove(file + "-wal");
    fs::remove(file + "-shm");
}

std::string bytesOf(const std::string& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both damages keep the start of a genuine SQLite file, which sets them apart from the foreign
// files that are refused further down. Opening for writing must then log one error, keep the old
// file under a new name and start an empty store at the old path.
TEST_F(PrefsFile, OnlyAFileSqliteCallsCorruptIsMovedAsideAndReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"truncated database",
         [](const std::string& f) {
             writeBigStore(f);
             truncateTo(f, fs::file_size(f) / 2);
         }},
        {"header only",
         [](const std::string& f) {
             writeBigStore(f);
             // 60 bytes keep the 16-byte SQLite signature but cut into the 100-byte database
             // header.
             truncateTo(f, 60);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so the copy set aside by the previous one is not counted
        // again.
        TearDown();
        SetUp();
        c.damage(file);
        // Created after the damage is done, so the single line expected below can come only from
        // opening the store.
        zb::log::Capture cap;
        zb::Prefs p(file);
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_TRUE(cap.lines()[0].starts_with("ERROR ")) << cap.lines()[0];
        EXPECT_TRUE(cap.contains(file));
        EXPECT_TRUE(p.refusal().empty());
        EXPECT_TRUE(p.entries().empty());
        auto copies = damagedCopies();
        ASSERT_EQ(copies.size(), 1u);
        // The one log line must name the copy as well as the original path, so the user can find
        // the old data.
        EXPECT_TRUE(cap.contains(copies[0]));
        // The fresh store is a working file store, and stays one after a reopen.
        EXPECT_EQ(p.path(), file);
        EXPECT_TRUE(p.writeInt("TotalBooks", 9));
        cap.clear();
        EXPECT_EQ(zb::Prefs(file).readInt("TotalBooks"), 9);
        EXPECT_TRUE(cap.lines().empty());
    }
}

// Read-only access reports the corruption through refusal() but must not rename or rewrite
// anything, hence the comparison byte by byte.
TEST_F(PrefsFile, ACorruptFileOpenedOnlyForReadingStaysWhereItIs) {
    writeBigStore(file);
    truncateTo(file, fs::file_size(file) / 2);
    const std::string before = bytesOf(file);
    zb::Prefs p(file, zb::Prefs::Access::ReadOnly);
    EXPECT_NE(p.refusal().find("cannot be read"), std::string::npos) << p.refusal();
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_EQ(bytesOf(file), before);
}

// Runs each foreign path through both access modes. Refusal means a reason in refusal(), an empty
// path(), no copy set aside and the original still in place.
TEST_F(PrefsFile, WhatIsNotAPrefsDatabaseIsRefusedAndLeftExactlyAsItWas) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> make;  // returns the path to open
        const char* why;
        bool needsNonRoot = false;
    };
    const Case cases[] = {
        {"a text file",
         [](const std::string& f) {
             // Over 5,000 bytes, well past the 100-byte header, so the content and not the length
             // has to give it away.
             std::ofstream(f) << std::string(5000, 'Z') << "not a database";
             return f;
         },
         "not an SQLite database"},
        {"a file shorter than a database header",
         [](const std::string& f) {
             std::ofstream(f) << "SQLite";
             return f;
         },
         "not an SQLite database"},
        {"a directory of the user's files",
         [](const std::string& f) {
             fs::create_directory(f);
             std::ofstream(f + "/letter.txt") << "dear";
             return f;
         },
         "is a directory"},
        {"a device", [](const std::string&) { return std::string("/dev/null"); }, "not a regular file"},
        {"another program's database",
         [](const std::string& f) {
             sqlite3* db = nullptr;
             // The table shares the name "prefs" but has other columns, so a matching table name
             // is not enough to claim the file.
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, data BLOB)", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
             return f;
         },
         "another program"},
        {"unreadable permissions",
         [](const std::string& f) {
             writeBigStore(f);
             fs::permissions(f, fs::perms::none);
             return f;
         },
         "cannot be used", true},
    };
    for (auto access : {zb::Prefs::Access::ReadWrite, zb::Prefs::Access::ReadOnly}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            if (c.needsNonRoot && geteuid() == 0) continue;  // root reads any file
            TearDown();
            SetUp();
            const std::string path = c.make(file);
            // Decided before the store opens. Comparing bytes makes sense for regular files; the
            // directory is checked through its letter instead.
            const bool regular = fs::is_regular_file(path);
            const std::string before = regular ? bytesOf(path) : "";
            zb::Prefs p(path, access);
            // Read-only mode leaves the wording for directories and devices open; the checks below
            // still apply to them.
            if (access == zb::Prefs::Access::ReadWrite || regular) {
                EXPECT_NE(p.refusal().find(c.why), std::string::npos) << p.refusal();
            }
            EXPECT_TRUE(p.path().empty());
            EXPECT_TRUE(damagedCopies().empty());
            EXPECT_TRUE(fs::exists(path));
            if (regular) {
                EXPECT_EQ(bytesOf(path), before);
            }
            if (fs::is_directory(path)) {
                EXPECT_EQ(bytesOf(path + "/letter.txt"), "dear");
            }
        }
    }
}

// The store keeps the remembered sign-in identity: nobody but its owner may read it.
TEST_F(PrefsFile, TheStoreIsReadableByItsOwnerOnly) {
    std::ofstream(file).close();
    // Starts from an existing file open to everybody, so the store has to tighten the mode of a
    // file it did not create.
    fs::permissions(file, fs::perms::all);
    zb::Prefs(file).writeString("PlayFabIdPassGuid", "secret-guid");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

// An empty file is a valid empty SQLite database, unlike the six-byte file refused above, so it
// opens silently and takes writes.
TEST_F(PrefsFile, AZeroLengthFileIsAnEmptyStore) {
    std::ofstream(file).close();
    zb::log::Capture cap;
    zb::Prefs p(file);
    EXPECT_TRUE(cap.lines().empty());
    EXPECT_TRUE(damagedCopies().empty());
    EXPECT_TRUE(p.writeInt("a", 1));
    EXPECT_EQ(zb::Prefs(file).readInt("a"), 1);
}

// The parent directories do not exist. The store logs one error and goes on in memory, which an
// empty path() reveals; writes still report success.
TEST_F(PrefsFile, AnUnusableLocationKeepsPrefsInMemory) {
    zb::log::Capture cap;
    zb::Prefs p((dir / "no" / "such" / "dir" / "prefs.sqlite").string());
    EXPECT_EQ(cap.count("ERROR"), 1u);
    EXPECT_TRUE(p.path().empty());
    EXPECT_TRUE(p.writeInt("a", 1));
    EXPECT_EQ(p.readInt("a"), 1);
}

TEST_F(PrefsFile, DefaultPathIsInTheUserDataDirectory) {
    // SDL creates the directory; keep it out of the real home.
    const char* old = getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned. `old` is afterwards
    // used only to tell an unset variable from an empty one.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    std::string path = zb::Prefs::defaultPath();
    old ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(path.starts_with(dir.string() + "/") && path.ends_with("Zolbar/prefs.sqlite"))
        << path;
    EXPECT_TRUE(fs::is_directory(fs::path(path).parent_path()));
}

}  // namespace
