// The title's code run on the server for a player (Client/ExecuteCloudScript). The title's
// functions ship as a script to upload to a real title (assets/online/cloud_script.js); each is
// written again here with the same rules, over the same Server calls, so that this backend
// answers as a real title with that script does. A test runs both on one table of cases.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "accounts.hpp"

namespace zb::server {

struct CloudRun {
    nlohmann::json result;  // what the function returned
    std::string errorName;  // "CloudScriptNotFound", "JavascriptException"; empty on success
    std::string error;      // the thrown message
    int apiRequests = 0;    // Server calls the function made
};

// Runs one of the title's functions for the player of `ctx`.
CloudRun runTitleFunction(CallContext& ctx, const std::string& name, const nlohmann::json& args);

nlohmann::json executeCloudScript(const nlohmann::json& r, CallContext& ctx);

}  // namespace zb::server
