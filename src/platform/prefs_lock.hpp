// One copy of the game per prefs store: the lock a session holds on its store while it runs.
#pragma once

#include <string>

namespace zb {

// Two copies of the game on one store would each write back the balance and the records they
// read, so one would lose what the other added; the second copy is refused instead. The lock is
// the system's advisory lock on "<store>.lock", which goes with the process however it ends.
class PrefsLock {
  public:
    explicit PrefsLock(const std::string& storeFile);
    ~PrefsLock();
    PrefsLock(const PrefsLock&) = delete;
    PrefsLock& operator=(const PrefsLock&) = delete;

    // Another running copy holds the store. (Where no lock file can be made, as in a folder
    // that cannot be written, nothing can be saved there either and the run goes on unlocked.)
    bool inUse() const { return inUse_; }

  private:
    int fd_ = -1;
    bool inUse_ = false;
};

}  // namespace zb
