/*
 * Each key has one window that opens at its first event and is replaced by a new one at the first
 * event after it has run out. Counting, asking and pruning share the table under one mutex, which
 * the public methods take and the private helpers expect to be held. Pruning runs from inside hit,
 * so no timer or thread is needed.
 */
#include "rate_limit.hpp"

#include <algorithm>
#include <vector>

namespace zb::server {

// The cap is at least 2. lastPrune_ can call now_ because the header declares now_ before it, and
// members are initialised in that order.
RateLimiter::RateLimiter(int limit, std::chrono::seconds window, std::size_t maxKeys, Now now)
    : limit_(limit), window_(window), maxKeys_(std::max<std::size_t>(maxKeys, 2)), now_(std::move(now)),
      lastPrune_(now_()) {}

int RateLimiter::secondsLeft(const Window& w, Clock::time_point t) const {
    // Whole seconds, rounded up, and never 0: the caller may act once they have passed.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(w.start + window_ - t).count();
    // 1500 ms left gives (1500 + 999) / 1000 = 2.
    return std::max(1, static_cast<int>((ms + 999) / 1000));
}

void RateLimiter::prune(Clock::time_point t) {
    lastPrune_ = t;
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (t - it->second.start >= window_) it = windows_.erase(it);
        else ++it;
    }
    if (windows_.size() < maxKeys_) return;
    // Still full of live windows: the older half goes. A key forgotten so starts again at
    // zero, which costs less than a table without end.
    std::vector<Clock::time_point> starts;
    starts.reserve(windows_.size());
    for (const auto& [key, w] : windows_) starts.push_back(w.start);
    auto middle = starts.begin() + static_cast<std::ptrdiff_t>(starts.size() / 2);
    std::nth_element(starts.begin(), middle, starts.end());
    // With five starts the cut is the third oldest, so at least three keys go. Windows that share
    // the cut's start go too, which can empty the table.
    const Clock::time_point cut = *middle;
    for (auto it = windows_.begin(); it != windows_.end();) {
        if (it->second.start <= cut) it = windows_.erase(it);
        else ++it;
    }
}

int RateLimiter::hit(const std::string& key) {
    const Clock::time_point t = now_();
    std::lock_guard lock(mutex_);
    if (t - lastPrune_ >= window_) prune(t);
    auto it = windows_.find(key);
    if (it == windows_.end()) {
        if (windows_.size() >= maxKeys_) prune(t);
        it = windows_.emplace(key, Window{t, 0}).first;
    } else if (t - it->second.start >= window_) {
        it->second = {t, 0};
    }
    // With a limit of 3, the fourth event is the first to get a wait. Refused events still count
    // but don't move the window's start, so they never lengthen the wait.
    if (++it->second.count <= limit_) return 0;
    return secondsLeft(it->second, t);
}

int RateLimiter::wait(const std::string& key) const {
    const Clock::time_point t = now_();
    std::lock_guard lock(mutex_);
    auto it = windows_.find(key);
    // This is stricter than hit: with a limit of 3, the third hit returns 0, yet wait then reports
    // seconds, because one more event would be over the limit.
    if (it == windows_.end() || t - it->second.start >= window_ || it->second.count < limit_) return 0;
    return secondsLeft(it->second, t);
}

std::size_t RateLimiter::size() const {
    std::lock_guard lock(mutex_);
    return windows_.size();
}

}  // namespace zb::server
