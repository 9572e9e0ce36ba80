// A small RAII layer over SQLite for the backend: one connection, prepared statements with
// positional binds, and transactions that roll back unless committed.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zb::server {

struct DbError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Stmt {
  public:
    Stmt(sqlite3* db, std::string_view sql);
    Stmt& bind(int i, std::string_view text);
    Stmt& bind(int i, std::int64_t value);
    Stmt& bindNull(int i);
    // True while a row is available.
    bool step();
    void run() {
        while (step()) {
        }
    }
    std::string text(int col) const;
    std::int64_t integer(int col) const;
    bool isNull(int col) const;

  private:
    struct Finalize {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
};

class Db {
  public:
    // Opens (creating) the file in WAL mode; ":memory:" for tests.
    explicit Db(const std::string& path);
    sqlite3* handle() const { return db_.get(); }
    void exec(const char* sql);
    Stmt prepare(std::string_view sql) { return Stmt(db_.get(), sql); }
    std::int64_t changes() const { return sqlite3_changes(db_.get()); }

  private:
    struct Close {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

// BEGIN IMMEDIATE … COMMIT; rolled back when left without commit() (an error reply).
class Transaction {
  public:
    explicit Transaction(Db& db) : db_(db) { db_.exec("BEGIN IMMEDIATE"); }
    ~Transaction() {
        if (!done_) sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void commit() {
        db_.exec("COMMIT");
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

  private:
    Db& db_;
    bool done_ = false;
};

}  // namespace zb::server
