// The prefs store as `zolbar prefs dump` prints it, parsed: tests compare values, not text
// ("TotalBooks": 8 as text would also match 80).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "scenario/run_zolbar.hpp"

namespace zb::test {

inline nlohmann::json dumpPrefs(const std::string& db) {
    RunResult r = runZolbar({"--prefs", db, "prefs", "dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_TRUE(j.is_object()) << r.out;
    return j.is_object() ? j : nlohmann::json::object();
}

// A record stored as a JSON text in one key ("Mission1"), parsed; null when absent or not JSON.
inline nlohmann::json recordIn(const nlohmann::json& prefs, const std::string& key) {
    auto it = prefs.find(key);
    if (it == prefs.end() || !it->is_string()) return nullptr;
    auto j = nlohmann::json::parse(it->get<std::string>(), nullptr, false);
    return j.is_discarded() ? nlohmann::json(nullptr) : j;
}

}  // namespace zb::test
