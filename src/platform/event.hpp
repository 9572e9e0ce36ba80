// An event with any number of listeners, each tied to an owner: a listener whose owner is gone
// (a screen that was left) is skipped and dropped, never called.
#pragma once

#include <functional>
#include <vector>

#include "platform/lifetime.hpp"

namespace zb {

template <class... Args>
class Event {
  public:
    void AddListener(LifeToken owner, std::function<void(Args...)> listener) {
        listeners_.push_back({std::move(owner), std::move(listener)});
    }
    void Invoke(Args... args) {
        std::erase_if(listeners_, [](const Listener& l) { return l.owner.expired(); });
        // A listener may add listeners or end its owner; call the ones present now.
        auto now = listeners_;
        for (auto& l : now)
            if (!l.owner.expired()) l.fn(args...);
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& l : listeners_) n += !l.owner.expired();
        return n;
    }

  private:
    struct Listener {
        LifeToken owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace zb
