/*
 * Fetches the current engine's Prefs and InputState by type.
 */
#include "platform/services.hpp"

#include "platform/input.hpp"
#include "platform/prefs.hpp"

namespace zb {

Prefs& prefs() { return service<Prefs>(); }
InputState& input() { return service<InputState>(); }

}  // namespace zb
