// DebugGame: the debug switch of a scene; testers' buttons (DebugObject) show only while it is on.
#pragma once

#include "platform/object.hpp"

namespace zb {

class DebugGame : public Component {
  public:
    static inline Ref<DebugGame> Instance;
    // Set from the command line (--debug): turns the switch on in every scene that has one.
    static inline bool forcedOn = false;

    bool debug = true;

    void onCreate() override;
};

}  // namespace zb
