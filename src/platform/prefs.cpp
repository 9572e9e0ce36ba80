#include "platform/prefs.hpp"

#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/log.hpp"
#include "platform/storage.hpp"

namespace zb {

namespace {

struct DbClose {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using DbHandle = std::unique_ptr<sqlite3, DbClose>;
using Stmt = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

// Resets a cached statement however the caller leaves, so the next use starts clean.
struct StmtUse {
    sqlite3_stmt* s;
    ~StmtUse() {
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

void bindText(sqlite3_stmt* s, int index, std::string_view text) {
    // A null data pointer would bind SQL NULL instead of an empty string.
    sqlite3_bind_text(s, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Only what SQLite itself calls a damaged database. Permissions, a full disk or a busy file are
// not damage: the file stays where it is.
bool isDamage(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// The value in column `col` as one of ours; values we never write (NULL, BLOB, ints beyond
// 32 bits) are treated as absent.
std::optional<Prefs::Value> columnValue(sqlite3_stmt* s, int col) {
    switch (sqlite3_column_type(s, col)) {
        case SQLITE_INTEGER: {
            sqlite3_int64 v = sqlite3_column_int64(s, col);
            if (v < INT_MIN || v > INT_MAX) return std::nullopt;
            return Prefs::Value(std::in_place_index<0>, static_cast<int>(v));
        }
        case SQLITE_FLOAT:
            return Prefs::Value(std::in_place_index<1>,
                                static_cast<float>(sqlite3_column_double(s, col)));
        case SQLITE_TEXT: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
            int n = sqlite3_column_bytes(s, col);
            return Prefs::Value(std::in_place_index<2>, std::string(text ? text : "", n));
        }
        default:
            return std::nullopt;
    }
}

std::string damagedName(const std::string& path) {
    namespace fs = std::filesystem;
    auto now = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
    std::string base = path + ".damaged-" + std::to_string(now);
    std::string name = base;
    std::error_code ec;
    for (int i = 1; fs::symlink_status(name, ec).type() != fs::file_type::not_found; ++i)
        name = base + "-" + std::to_string(i);
    return name;
}

}  // namespace

struct Prefs::Db {
    DbHandle db;
    Stmt get, set, del, delAll, list;
    int lastRc = SQLITE_OK;
    std::string lastError;
    bool notOurs = false;

    bool fail(int rc) {
        lastRc = rc;
        lastError = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        return false;
    }

    bool exec(const char* sql) {
        int rc = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        return rc == SQLITE_OK || fail(rc);
    }

    bool prepare(Stmt& out, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v3(db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        out.reset(raw);
        return rc == SQLITE_OK || fail(rc);
    }

    // Opens the store and proves it usable: a structural check catches truncated or
    // overwritten files now rather than in the middle of play. A store opened for writing that
    // turns out read-only fails with SQLITE_READONLY before anything is written.
    bool open(const std::string& name, int flags, bool writable) {
        sqlite3* raw = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
        db.reset(raw);
        if (rc != SQLITE_OK) return fail(rc);
        sqlite3_extended_result_codes(db.get(), 1);
        // Another process (the prefs command) may briefly hold the write lock.
        sqlite3_busy_timeout(db.get(), 250);
        if (writable && sqlite3_db_readonly(db.get(), "main") == 1) return fail(SQLITE_READONLY);
        // Before anything is written (even the journal mode): a database of some other program
        // is not ours to change.
        if (!provedOurs()) return false;
        // WAL with synchronous=NORMAL: a committed write survives a crash or kill of the
        // process without paying an fsync on every book collected.
        if (writable && (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL")))
            return false;
        Stmt check;
        if (!prepare(check, "PRAGMA quick_check")) return false;
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            lastRc = SQLITE_CORRUPT;
            lastError = verdict ? verdict : "integrity check failed";
            return false;
        }
        check.reset();
        if (!writable) {
            // A database without our table reads as an empty store; nothing is created.
            if (!hasTable()) return true;
            return prepare(get, "SELECT value FROM prefs WHERE key = ?1") &&
                   prepare(list, "SELECT key, value FROM prefs ORDER BY key");
        }
        return exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)") &&
               prepare(get, "SELECT value FROM prefs WHERE key = ?1") &&
               prepare(set, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)") &&
               prepare(del, "DELETE FROM prefs WHERE key = ?1") &&
               prepare(delAll, "DELETE FROM prefs") &&
               prepare(list, "SELECT key, value FROM prefs ORDER BY key");
    }

    bool openMemory() { return open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true); }

    // True for an empty database or one whose "prefs" table has our columns; false with
    // notOurs set for any other database, or with the error of a file that cannot be read.
    bool provedOurs() {
        Stmt q;
        if (!prepare(q, "SELECT name FROM sqlite_master WHERE type = 'table'")) return false;
        bool tables = false, prefsTable = false;
        int rc;
        while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
            tables = true;
            auto* name = reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0));
            prefsTable = prefsTable || (name && std::string_view(name) == "prefs");
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (prefsTable) {
            sqlite3_stmt* raw = nullptr;
            Stmt columns;
            int prc = sqlite3_prepare_v2(db.get(), "SELECT key, value FROM prefs LIMIT 0", -1, &raw,
                                         nullptr);
            columns.reset(raw);
            if (prc == SQLITE_OK) return true;
        }
        if (!tables) return true;
        notOurs = true;
        return false;
    }

    bool hasTable() {
        Stmt q;
        if (!prepare(q, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'"))
            return false;
        return sqlite3_step(q.get()) == SQLITE_ROW;
    }

    void close() {
        get.reset();
        set.reset();
        del.reset();
        delAll.reset();
        list.reset();
        db.reset();
    }
};

namespace {

// Renames the damaged file and its journal files out of the way; returns the new name or
// empty when nothing could be moved.
std::string moveAside(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return {};
    std::string target = damagedName(path);
    fs::rename(path, target, ec);
    if (ec) return {};
    // A journal left beside a fresh file would be replayed into it; keep it with its database.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, target + suffix, ec);
    }
    return target;
}

// Every SQLite database begins with these 16 bytes.
constexpr char kSqliteMagic[] = "SQLite format 3";

// A read-only open that must not write: first the ordinary read-only mode; then, for a WAL
// store whose folder we may not write (no room for its shared-memory file), the file as it is.
constexpr const char* kReadOnlyUris[] = {"file:{}?mode=ro", "file:{}?immutable=1"};

std::string uriPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '?' || c == '#' || c == '%') out += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else out += c;
    }
    return out;
}

}  // namespace

std::string Prefs::refusalOf(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) return {};
    if (fs::is_directory(st)) return "is a directory, not a prefs database";
    if (!fs::is_regular_file(st)) return "is not a regular file (a device, pipe or socket)";
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};  // unreadable: SQLite reports it in its own words
    char head[sizeof kSqliteMagic] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    // An empty file is a database nobody wrote to yet.
    if (n == 0) return {};
    if (n < sizeof head || std::memcmp(head, kSqliteMagic, sizeof head) != 0)
        return "is not an SQLite database (a file of something else)";
    return {};
}

Prefs::Prefs(std::string path, Access access) : db_(std::make_unique<Db>()), path_(std::move(path)) {
    if (path_.empty()) {
        if (!db_->openMemory()) {
            log::error("prefs store: cannot open an in-memory database ({})", db_->lastError);
            db_->close();
        }
        return;
    }
    const bool ownSave = access == Access::OwnSave;
    if (std::string why = refusalOf(path_); !why.empty()) {
        if (ownSave) {
            moveAsideAndStartFresh(why);
            return;
        }
        refusal_ = path_ + " " + why;  // the caller reports it, in its own line
        useMemory();
        return;
    }
    if (access == Access::ReadOnly) openReadOnly();
    else openReadWrite(ownSave);
    if (db_->notOurs) {
        refusal_ = path_ + " is an SQLite database of another program, not a prefs store";
        useMemory();
    }
}

void Prefs::useMemory() {
    db_->close();
    path_.clear();
    if (!db_->openMemory()) db_->close();
}

void Prefs::openReadOnly() {
    std::string why;
    for (const char* form : kReadOnlyUris) {
        db_->close();
        if (db_->open(fmt::format(fmt::runtime(form), uriPath(path_)), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                      false))
            return;
        if (why.empty()) why = db_->lastError;
        if (isDamage(db_->lastRc) || db_->notOurs) break;
    }
    if (db_->notOurs) return;  // the constructor says what it is
    refusal_ = path_ + " cannot be read (" + why + ")";
    useMemory();
}

// The file's entries copied into a store in memory, which the run then uses.
bool Prefs::readIntoMemory() {
    Db file;
    bool opened = false;
    for (const char* form : kReadOnlyUris) {
        file.close();
        if ((opened = file.open(fmt::format(fmt::runtime(form), uriPath(path_)),
                                SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, false)))
            break;
    }
    db_->close();
    if (!opened || !db_->openMemory()) return false;
    if (file.list) {
        StmtUse use{file.list.get()};
        while (sqlite3_step(file.list.get()) == SQLITE_ROW) {
            sqlite3_stmt* s = db_->set.get();
            StmtUse put{s};
            sqlite3_bind_value(s, 1, sqlite3_column_value(file.list.get(), 0));
            sqlite3_bind_value(s, 2, sqlite3_column_value(file.list.get(), 1));
            if (sqlite3_step(s) != SQLITE_DONE) return false;
        }
    }
    return true;
}

// The store holds sign-in credentials (the remembered identity): the owner's alone.
static void ownerOnly(const std::string& path) {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
}

// Moves what lies at the path aside and opens a fresh store there, saying so in one line; when
// either step fails the run keeps its prefs in memory. Returns whether a fresh file is in use.
bool Prefs::moveAsideAndStartFresh(const std::string& why) {
    db_->close();
    db_->notOurs = false;
    if (std::string moved = moveAside(path_); moved.empty()) {
        log::error("prefs store {} is damaged ({}) and cannot be moved aside; keeping prefs in "
                   "memory for this run",
                   path_, why);
    } else if (db_->open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true)) {
        log::error("prefs store {} is damaged ({}); moved it to {} and started empty", path_, why,
                   moved);
        ownerOnly(path_);
        return true;
    } else {
        log::error("prefs store {} is damaged ({}), moved it to {}, but cannot create a new one "
                   "({}); keeping prefs in memory for this run",
                   path_, why, moved, db_->lastError);
    }
    useMemory();
    return false;
}

void Prefs::openReadWrite(bool ownSave) {
    if (db_->open(path_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, true)) return ownerOnly(path_);
    if (db_->notOurs) {
        // Another program's database can only be in our own save's place by accident.
        if (ownSave) moveAsideAndStartFresh("an SQLite database of another program");
        return;
    }
    int rc = db_->lastRc;
    std::string why = db_->lastError;
    db_->close();
    if ((rc & 0xff) == SQLITE_READONLY || (rc & 0xff) == SQLITE_PERM) {
        if (readIntoMemory()) {
            log::error("prefs store {} is read-only: this run plays from it but cannot save progress",
                       path_);
            path_.clear();
            return;
        }
    }
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
        // Someone else holds the file; it is not ours to move.
        log::error("prefs store {} is in use ({}); keeping prefs in memory for this run", path_,
                   why);
    } else if (!isDamage(rc)) {
        // A file that is there but not usable (another program's database, no permission) is
        // the player's to sort out; a location where none can be made is only this run's loss.
        std::error_code ec;
        if (std::filesystem::exists(path_, ec)) {
            refusal_ = path_ + " cannot be used as a prefs store (" + why + ")";
        } else {
            log::error("prefs store {} cannot be opened ({}); keeping prefs in memory for this run",
                       path_, why);
        }
    } else {
        moveAsideAndStartFresh(why);
        return;
    }
    useMemory();
}

Prefs::~Prefs() = default;
Prefs::Prefs(Prefs&&) noexcept = default;
Prefs& Prefs::operator=(Prefs&&) noexcept = default;

std::string Prefs::defaultPath(std::string* whyNone) {
    // SDL_GetPrefPath needs no SDL_Init; it creates the directory when missing.
    std::unique_ptr<char, decltype(&SDL_free)> dir(SDL_GetPrefPath("Zolbar", "Zolbar"), SDL_free);
    if (!dir) {
        if (whyNone) *whyNone = SDL_GetError();
        return {};
    }
    return std::string(dir.get()) + "prefs.sqlite";
}

namespace {

std::optional<Prefs::Value> lookup(sqlite3* db, sqlite3_stmt* get, std::string_view key) {
    if (!get) return std::nullopt;
    StmtUse use{get};
    bindText(get, 1, key);
    int rc = sqlite3_step(get);
    if (rc == SQLITE_ROW) return columnValue(get, 0);
    if (rc != SQLITE_DONE) log::error("prefs store: cannot read {} ({})", key, sqlite3_errmsg(db));
    return std::nullopt;
}

// Runs one write statement in its own (autocommit) transaction.
bool write(sqlite3* db, sqlite3_stmt* s, std::string_view verb, std::string_view key) {
    int rc = sqlite3_step(s);
    if (rc == SQLITE_DONE) {
        storage::committed();
        return true;
    }
    log::error("prefs store: cannot {} {} ({})", verb, key, sqlite3_errmsg(db));
    return false;
}

}  // namespace

int Prefs::readInt(std::string_view key, int fallback) const {
    auto v = lookup(db_->db.get(), db_->get.get(), key);
    return v && v->index() == 0 ? std::get<0>(*v) : fallback;
}

float Prefs::readFloat(std::string_view key, float fallback) const {
    auto v = lookup(db_->db.get(), db_->get.get(), key);
    return v && v->index() == 1 ? std::get<1>(*v) : fallback;
}

std::string Prefs::readString(std::string_view key, std::string_view fallback) const {
    auto v = lookup(db_->db.get(), db_->get.get(), key);
    return v && v->index() == 2 ? std::get<2>(std::move(*v)) : std::string(fallback);
}

bool Prefs::has(std::string_view key) const {
    return Get(key).has_value();
}

std::optional<Prefs::Value> Prefs::Get(std::string_view key) const {
    return lookup(db_->db.get(), db_->get.get(), key);
}

bool Prefs::writeInt(std::string_view key, int value) {
    sqlite3_stmt* s = db_->set.get();
    if (!s) return false;
    StmtUse use{s};
    bindText(s, 1, key);
    sqlite3_bind_int64(s, 2, value);
    return write(db_->db.get(), s, "write", key);
}

bool Prefs::writeFloat(std::string_view key, float value) {
    sqlite3_stmt* s = db_->set.get();
    if (!s) return false;
    StmtUse use{s};
    bindText(s, 1, key);
    sqlite3_bind_double(s, 2, value);
    return write(db_->db.get(), s, "write", key);
}

bool Prefs::writeString(std::string_view key, std::string_view value) {
    sqlite3_stmt* s = db_->set.get();
    if (!s) return false;
    StmtUse use{s};
    bindText(s, 1, key);
    bindText(s, 2, value);
    return write(db_->db.get(), s, "write", key);
}

bool Prefs::erase(std::string_view key) {
    sqlite3_stmt* s = db_->del.get();
    if (!s) return false;
    StmtUse use{s};
    bindText(s, 1, key);
    return write(db_->db.get(), s, "delete", key);
}

bool Prefs::eraseAll() {
    sqlite3_stmt* s = db_->delAll.get();
    if (!s) return false;
    StmtUse use{s};
    return write(db_->db.get(), s, "delete", "all keys");
}

std::vector<Prefs::Entry> Prefs::entries() const {
    std::vector<Entry> out;
    sqlite3_stmt* s = db_->list.get();
    if (!s) return out;
    StmtUse use{s};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        int n = sqlite3_column_bytes(s, 0);
        if (auto v = columnValue(s, 1)) out.push_back({std::string(key ? key : "", n), *v});
    }
    if (rc != SQLITE_DONE)
        log::error("prefs store: cannot list keys ({})", sqlite3_errmsg(db_->db.get()));
    return out;
}

std::vector<Prefs::Unreadable> Prefs::unreadable() const {
    std::vector<Unreadable> out;
    sqlite3_stmt* s = db_->list.get();
    if (!s) return out;
    StmtUse use{s};
    while (sqlite3_step(s) == SQLITE_ROW) {
        if (columnValue(s, 1)) continue;
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string holds;
        switch (sqlite3_column_type(s, 1)) {
            case SQLITE_BLOB:
                holds = fmt::format("a blob of {} bytes", sqlite3_column_bytes(s, 1));
                break;
            case SQLITE_INTEGER:
                holds = fmt::format("the integer {}, beyond the 32 bits the game reads",
                                    static_cast<long long>(sqlite3_column_int64(s, 1)));
                break;
            default:
                holds = "no value (NULL)";
                break;
        }
        out.push_back({std::string(key ? key : "", sqlite3_column_bytes(s, 0)), holds});
    }
    return out;
}

void Prefs::Flush() {
    if (path_.empty() || !db_->db) return;
    int rc = sqlite3_wal_checkpoint_v2(db_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr,
                                       nullptr);
    if (rc != SQLITE_OK)
        log::error("prefs store {}: checkpoint failed ({})", path_, sqlite3_errmsg(db_->db.get()));
}

}  // namespace zb
