/*
 * Locks a file beside the store without waiting; the lock lasts as long as the descriptor stays
 * open.
 */
#include "platform/prefs_lock.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zb {

PrefsLock::PrefsLock(const std::string& storeFile) {
    if (storeFile.empty()) return;
    fd_ = ::open((storeFile + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
    // errno is read before close can overwrite it.
    inUse_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
}

PrefsLock::~PrefsLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace zb
