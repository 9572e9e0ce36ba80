// ScoreList: one board on the screen — its title, its value header and one row per entry,
// made from the row template under the list.
#pragma once

#include <string>

#include "online/playfab_manager.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class Label;

class ScoreList : public Component {
  public:
    static constexpr const char* kEmpty = "Leaderboard is empty";
    static constexpr const char* kNoFriends = "No friends on this board yet";

    Prefab entryTemplate;
    Ref<Label> titlePanelText, headerPanelText;
    // Which of the player's boards the list shows: "Global" (the top entries), "Friends", or
    // "AroundPlayer" (the rows around the player's own).
    std::string source = "Global";
    float rowHeight = 32;  // pixels from one row to the next

    void ShowLeaderboard(const std::string& boardName, const std::string& boardTitle, const std::string& valueName);

  private:
    const PlayfabManager::Entries& entries(const std::string& boardName) const;
    void AddRow(const std::string& rank, const std::string& player, const std::string& value);
    int rows_ = 0;
};

}  // namespace zb
