// Counts of events per key in fixed windows (calls per address, failed sign-ins per account),
// in a table that forgets windows that have passed and never holds more than its cap of keys.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace zb::server {

class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;

    RateLimiter(int limit, std::chrono::seconds window, std::size_t maxKeys = 100000, Now now = Clock::now);

    // Counts one event for `key`: 0 while it is within the limit, else the seconds until the
    // key's window ends.
    int hit(const std::string& key);
    // The seconds until `key` may act again without counting anything (0: it may now).
    int wait(const std::string& key) const;
    std::size_t size() const;

  private:
    struct Window {
        Clock::time_point start;
        int count = 0;
    };
    int secondsLeft(const Window& w, Clock::time_point t) const;
    void prune(Clock::time_point t);

    int limit_;
    Clock::duration window_;
    std::size_t maxKeys_;
    Now now_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Window> windows_;
    Clock::time_point lastPrune_;
};

}  // namespace zb::server
