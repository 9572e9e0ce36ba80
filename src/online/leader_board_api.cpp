/*
 * Builds the score-save address on the first frame and takes the secret key if ServerSettings has
 * an instance.
 */
#include "online/leader_board_api.hpp"

#include "online/server_settings.hpp"
#include "platform/registry.hpp"

namespace zb {

void LeaderBoardAPI::onFirstFrame() {
    if (ServerSettings::Instance) secretKey = ServerSettings::Instance->secretKey;
    url = gameServerBase() + "score/savescore/";
}

ZB_COMPONENT(LeaderBoardAPI, (void)f);

}  // namespace zb
