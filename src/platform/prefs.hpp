// The prefs store: the game's persistent key-value store (int, float, string by key) on SQLite.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zb {

// One file, WAL journal, every write committed when it is made; no operation ever throws.
// Only a file that SQLite reports as a corrupt database is renamed to
// "<file>.damaged-<unix time>" (logged) and replaced by an empty store, and only when opened for
// writing. A path that is not ours to touch — a directory, a device, a file that is not an SQLite
// database — is refused (see refusal()) and left exactly as it is, unless it is the game's own
// save (Access::OwnSave): there anything but a healthy store can only be our save, damaged by a
// crash or a full disk, and it is moved aside in the same way so the player can still play. A healthy store that cannot
// be written (read-only file) is read into memory: the run plays from it and saves nothing.
// Reading a key stored with another type yields the fallback, so a key that changed type
// between versions reads as unset. Main thread only.
class Prefs {
  public:
    enum class Type { Int, Float, String };
    using Value = std::variant<int, float, std::string>;  // index matches Type
    struct Entry {
        std::string key;
        Value value;
        Type type() const { return static_cast<Type>(value.index()); }
    };

    enum class Access {
        ReadWrite,  // creates the file, moves a corrupt one aside
        ReadOnly,   // never creates, changes or moves the file; writes go nowhere
        OwnSave,    // ReadWrite at the game's own default location: never refuses the file
    };

    // Opens (or creates) the store in this file; an empty path gives an in-memory store.
    explicit Prefs(std::string path, Access access = Access::ReadWrite);
    static Prefs inMemory() { return Prefs(std::string()); }
    ~Prefs();
    Prefs(Prefs&&) noexcept;
    Prefs& operator=(Prefs&&) noexcept;

    // The pref path of the user data dir + "prefs.sqlite"; empty when the platform has none or
    // the folder cannot be made (then `whyNone`, when given, says why).
    static std::string defaultPath(std::string* whyNone = nullptr);

    int readInt(std::string_view key, int fallback = 0) const;
    float readFloat(std::string_view key, float fallback = 0.0f) const;
    std::string readString(std::string_view key, std::string_view fallback = {}) const;
    bool has(std::string_view key) const;
    // The stored value with its type; empty when the key is absent.
    std::optional<Value> Get(std::string_view key) const;

    // Each write returns whether it was committed (a failure is also logged).
    bool writeInt(std::string_view key, int value);
    bool writeFloat(std::string_view key, float value);
    bool writeString(std::string_view key, std::string_view value);
    bool erase(std::string_view key);
    bool eraseAll();

    // Every entry, ordered by key (for `prefs dump`).
    std::vector<Entry> entries() const;
    // The keys whose stored value is none of the three types (written by another tool: a blob,
    // a NULL, an integer beyond 32 bits), each with what it holds; every read of one yields
    // the fallback, as for a key that is not there.
    struct Unreadable {
        std::string key, holds;
    };
    std::vector<Unreadable> unreadable() const;

    // Folds the journal into the database file; called when the app goes to the background.
    void Flush();

    // The file in use; empty for an in-memory store (also after a file could not be used, and
    // for a read-only file read into memory).
    const std::string& path() const { return path_; }
    // Why the file given was not used at all, as "<file> is a directory, not a prefs database";
    // empty when it was used (or when only saving is impossible). Not logged: callers stop on it
    // and say it in their own line.
    const std::string& refusal() const { return refusal_; }
    // Why a path cannot hold a prefs store, before anything opens it; empty when it can (also
    // when it does not exist yet).
    static std::string refusalOf(const std::string& path);

  private:
    struct Db;
    void openReadWrite(bool ownSave);
    bool moveAsideAndStartFresh(const std::string& why);
    void openReadOnly();
    bool readIntoMemory();
    void useMemory();

    std::unique_ptr<Db> db_;
    std::string path_;
    std::string refusal_;
};

}  // namespace zb
