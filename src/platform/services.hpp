// Shorthands for game code: the current engine's services. Each throws NullReference (which
// the engine logs) when the running program did not install that service.
#pragma once

#include <typeinfo>

#include "platform/engine.hpp"

namespace zb {

class Prefs;
class InputState;

template <class S>
S& service() {
    S* s = Engine::current().service<S>();
    if (!s) throwNullReference(typeid(S).name());
    return *s;
}

Prefs& prefs();
InputState& input();

}  // namespace zb
