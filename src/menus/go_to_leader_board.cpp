/*
 * Queues the LeaderBoard scene by its fixed name on the button's message, without placing a
 * loading indicator first.
 */
#include "menus/go_to_leader_board.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void GoToLeaderBoard::GoToLeaderBoardScreen() { engine().queueScene("LeaderBoard"); }

ZB_COMPONENT(GoToLeaderBoard,
             f.message("GoToLeaderBoardScreen", &GoToLeaderBoard::GoToLeaderBoardScreen))

}  // namespace zb
