#include "sqlite_db.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zb::server {

namespace {

// The file holds live session tickets and password hashes: only its owner may read it. SQLite
// gives its journal, WAL and shared-memory files the mode of the database file, so making that
// one owner-only before SQLite opens it covers them; files left by an earlier run are narrowed.
void makeOwnerOnly(const std::string& path) {
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) return;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;  // SQLite reports why it cannot open the file
    ::fchmod(fd, 0600);
    ::close(fd);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) ::chmod((path + suffix).c_str(), 0600);
}

}  // namespace

Stmt::Stmt(sqlite3* db, std::string_view sql) : db_(db) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) != SQLITE_OK)
        throw DbError(sqlite3_errmsg(db));
    stmt_.reset(raw);
}

Stmt& Stmt::bind(int i, std::string_view text) {
    // A null pointer would bind NULL, so a view without data is passed as "". SQLITE_TRANSIENT
    // makes SQLite copy the bytes, so the caller's text need not outlive the call.
    sqlite3_bind_text(stmt_.get(), i, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
    return *this;
}

Stmt& Stmt::bind(int i, std::int64_t value) {
    sqlite3_bind_int64(stmt_.get(), i, value);
    return *this;
}

Stmt& Stmt::bindNull(int i) {
    sqlite3_bind_null(stmt_.get(), i);
    return *this;
}

bool Stmt::step() {
    int rc = sqlite3_step(stmt_.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(sqlite3_errmsg(db_));
}

std::string Stmt::text(int col) const {
    // Must come before the byte count, since this call may convert the value and change its
    // length. NULL reads as empty text; isNull tells the two apart.
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), col));
    return p ? std::string(p, sqlite3_column_bytes(stmt_.get(), col)) : std::string();
}

std::int64_t Stmt::integer(int col) const { return sqlite3_column_int64(stmt_.get(), col); }

bool Stmt::isNull(int col) const { return sqlite3_column_type(stmt_.get(), col) == SQLITE_NULL; }

Db::Db(const std::string& path) {
    makeOwnerOnly(path);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) throw DbError(path + ": " + (raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_busy_timeout(raw, 2000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    exec("PRAGMA foreign_keys=ON");
}

void Db::exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, &msg) != SQLITE_OK) {
        std::string what = msg ? msg : "sqlite error";
        // Freed after the copy above and before the throw, which would otherwise leak it.
        sqlite3_free(msg);
        throw DbError(what);
    }
}

}  // namespace zb::server
