// LeaderBoardAPI: the server's score-save address for the endless mode; nothing is sent to it.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class LeaderBoardAPI : public Component {
  public:
    static inline Ref<LeaderBoardAPI> Instance;
    std::string secretKey;
    std::string url;
    void onCreate() override { Instance = this; }
    void onFirstFrame() override;
    void SaveScore(const std::string& level, const std::string& score) {
        (void)level;
        (void)score;
    }
};

}  // namespace zb
