// EntryModel: the three texts of one leaderboard row.
#pragma once

#include <string>

namespace zb {

struct EntryModel {
    std::string Rank, Player, Value;
};

}  // namespace zb
