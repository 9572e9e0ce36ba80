// DeleteAllData: a testers' button that erases every saved value, so the next start is a fresh
// installation (the scene asks for a confirmation before it calls DeleteData).
#pragma once

#include "platform/object.hpp"

namespace zb {

class DeleteAllData : public Component {
  public:
    void DeleteData();
};

}  // namespace zb
