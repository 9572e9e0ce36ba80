/*
 * Draws one leaderboard as rows spawned under its own object. ShowLeaderboard removes the old
 * children, gets the entries from PlayfabManager according to `source`, and calls AddRow for each.
 * Nothing is fetched here: the list shows what PlayfabManager holds at the time of the call, so it
 * must be called again after a load. The rows_ counter links the two methods, reset before drawing
 * and then used to place each row.
 */
#include "online/score_list.hpp"

#include <algorithm>

#include "online/entry.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/widgets.hpp"

namespace zb {

// A `source` other than these two exact strings, a misspelt one included, shows the global board.
const PlayfabManager::Entries& ScoreList::entries(const std::string& boardName) const {
    if (source == "Friends") return PlayfabManager::GetFriendLeaderboard(boardName);
    if (source == "AroundPlayer") return PlayfabManager::GetLeaderboardAroundPlayer(boardName);
    return PlayfabManager::GetLeaderboard(boardName);
}

// Rows are placed by count: with a rowHeight of 32 the third row is lowered by 32 * 2 = 64. A row
// without an Entry still takes up its place, while a failed spawn does not.
void ScoreList::AddRow(const std::string& rank, const std::string& player, const std::string& value) {
    Object* row = engine().spawn(entryTemplate, {}, {}, &object());
    if (!row) return;
    if (Entry* entry = row->component<Entry>()) {
        entry->Set({rank, player, value});
        entry->Lower(rowHeight * static_cast<float>(rows_));
    } else {
        log::error("the row template of '{}' has no Entry", object().path());
    }
    ++rows_;
}

void ScoreList::ShowLeaderboard(const std::string& boardName, const std::string& boardTitle,
                                const std::string& valueName) {
    // The child list is copied so that destroying children cannot disturb the loop. All children
    // go, so nothing permanent may be placed under this object.
    const std::vector<Object*> old = object().children();
    for (Object* child : old) engine().destroy(child);
    rows_ = 0;
    const PlayfabManager::Entries& board = entries(boardName);
    std::string shown;  // the rows as the player sees them, for the log
    for (const playfab::PlayerLeaderboardEntry& e : board) {
        // A player without a display name is shown by id, so the column is not blank.
        const std::string player = e.DisplayName.empty() ? e.PlayFabId : e.DisplayName;
        // Position counts from 0, so the leader's 0 is shown as rank 1.
        AddRow(std::to_string(e.Position + 1), player, std::to_string(e.StatValue));
        shown += fmt::format("{}{} {} {}", shown.empty() ? "" : ", ", e.Position + 1, player, e.StatValue);
    }
    log::info("{} shows {}: {}", object().name, boardName, shown.empty() ? "no rows" : shown);
    if (source == "Friends") {
        // The service puts the player on the friends' board too: alone there means no friends.
        const std::string me = PlayfabManager::PlayerId();
        // all_of is true for an empty range, so this covers both a board with no rows and one with
        // just the player. In the second case the message goes below the player's own row.
        if (std::all_of(board.begin(), board.end(), [&](const auto& e) { return e.PlayFabId == me; }))
            AddRow(kNoFriends, "", "");
    } else if (board.empty()) {
        AddRow(kEmpty, "", "");
    }
    if (titlePanelText) titlePanelText->text = boardTitle;
    if (headerPanelText) headerPanelText->text = valueName;
}

ZB_COMPONENT(ScoreList, f.field("entryTemplate", &ScoreList::entryTemplate)
                            .field("titlePanelText", &ScoreList::titlePanelText)
                            .field("headerPanelText", &ScoreList::headerPanelText)
                            .field("source", &ScoreList::source)
                            .field("rowHeight", &ScoreList::rowHeight));

}  // namespace zb
