// Entry: one leaderboard row on the screen — rank, player and value labels.
#pragma once

#include "online/entry_model.hpp"
#include "platform/object.hpp"
#include "platform/screen.hpp"

namespace zb {

class Label;

class Entry : public Component {
  public:
    Ref<Label> rank, player, value;
    // A row with only a rank text is a message ("Leaderboard is empty"): it spans the row.
    Rect messageRect{-340, 0, 680, 30};

    void Set(const EntryModel& model);
    // Moves the row's widgets down by `pixels` (rows stack under the list's first row).
    void Lower(float pixels);
};

}  // namespace zb
