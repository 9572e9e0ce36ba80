// A weak tie between a deferred callback and the object it serves: once the owner is gone the
// callback is dropped without a word (a screen closed before its reply or tween finished).
#pragma once

#include <memory>

#include "platform/object.hpp"

namespace zb {

class LifeToken {
  public:
    // Unbound: the callback has no owner and never expires.
    LifeToken() = default;
    // Tied to a scene object or component: expires when it is destroyed.
    LifeToken(const Object& owner) : LifeToken(owner.life()) {}
    LifeToken(const Component& owner) : LifeToken(owner.life()) {}
    LifeToken(const std::shared_ptr<Life>& life)
        : bound_(true), alive_(std::shared_ptr<const bool>(life, &life->alive)) {}
    // Tied to anything held by a shared_ptr: expires when the last owner lets go.
    template <class T>
    LifeToken(const std::shared_ptr<T>& owner) : bound_(true), weak_(owner) {}
    template <class T>
    LifeToken(const std::weak_ptr<T>& owner) : bound_(true), weak_(owner) {}

    bool expired() const { return bound_ && (alive_ ? !*alive_ : weak_.expired()); }
    bool bound() const { return bound_; }

  private:
    bool bound_ = false;
    std::weak_ptr<const void> weak_;
    // An object's death is a flag in a block its references share, not the block's release.
    std::shared_ptr<const bool> alive_;
};

}  // namespace zb
