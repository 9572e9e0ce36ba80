// A weak tie between a deferred callback and the object it serves: once the owner is gone the
// callback is dropped without a word (a screen closed before its reply or tween finished).
#pragma once

#include <memory>

namespace zb {

class LifeToken {
  public:
    // Unbound: the callback has no owner and never expires.
    LifeToken() = default;
    template <class T>
    LifeToken(const std::shared_ptr<T>& owner) : bound_(true), weak_(owner) {}
    template <class T>
    LifeToken(const std::weak_ptr<T>& owner) : bound_(true), weak_(owner) {}

    bool expired() const { return bound_ && weak_.expired(); }
    bool bound() const { return bound_; }

  private:
    bool bound_ = false;
    std::weak_ptr<const void> weak_;
};

}  // namespace zb
