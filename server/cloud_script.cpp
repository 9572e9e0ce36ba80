/*
 * Runs a named function of the title for one player and turns what it returned or threw into a
 * reply. executeCloudScript checks the request, runTitleFunction looks the name up in a table and
 * catches script and API errors, and the function reaches the player's data through the
 * TitleServer it is handed, which counts its calls. grantUpgrades first reads the inventory, the
 * catalogue and the story progress, then decides every id in memory, and last sends one charge and
 * one grant.
 */
#include "cloud_script.hpp"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>

#include "api_error.hpp"
#include "request.hpp"

namespace zb::server {

using nlohmann::json;

namespace {

// What a function throws: its message reaches the caller in the reply's Error.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The script's `server` object: the title's Server calls for the player of the run.
class TitleServer {
  public:
    TitleServer(CallContext& ctx, int& count) : ctx_(ctx), count_(count) {}
    json operator()(const std::string& call, const json& request) {
        // Counted before the call is made, so a call that is refused and throws is counted too.
        ++count_;
        return titleCall(ctx_, call, request);
    }

  private:
    CallContext& ctx_;
    int& count_;
};

using TitleFunction =
    std::function<json(const json& args, const std::string& currentPlayerId, TitleServer& server)>;

constexpr std::size_t kMaxGrantIds = 64;
constexpr int kLastStoryLevel = 30;
const char* const kStoryEndItem = "EndlessModeOpen";

// "current_level" of the player's data says the story has been played to its end: reaching
// the end of the story opens the endless mode without payment.
bool storyEnded(const json& data) {
    // The expected shape is {"current_level": {"Value": "30"}}; anything else counts as a story
    // not yet ended.
    auto it = data.find("current_level");
    if (it == data.end() || !it->is_object() || !it->contains("Value") ||
        !(*it)["Value"].is_string())
        return false;
    std::string v = (*it)["Value"].get<std::string>();
    // Digits alone pass, so "-5", "3.5" and an empty value mean not ended, and std::stoll below
    // cannot throw on the text.
    if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
    // Strips leading zeros but keeps the last digit: "007" becomes "7" and "000" becomes "0".
    v.erase(0, std::min(v.find_first_not_of('0'), v.size() - 1));
    // With the zeros gone, ten or more digits are far above the last level, so a number too long
    // for std::stoll is never parsed.
    return v.size() > 9 || std::stoll(v) >= kLastStoryLevel;
}

// "MagnetDuration3" needs "MagnetDuration2" owned first, when the catalogue has it.
std::optional<std::string> lowerLevel(
    const std::string& id, const std::map<std::string, std::optional<std::int64_t>>& prices) {
    // The \D before the last group makes that group take the whole run of digits at the end:
    // "MagnetDuration12" splits into "MagnetDuration" and 12, not "MagnetDuration1" and 2.
    static const std::regex levelled(R"(^(.*\D)(\d+)$)");
    std::smatch m;
    // Nine digits still fit a 32-bit long, so std::stol cannot overflow.
    if (!std::regex_match(id, m, levelled) || m[2].length() > 9) return std::nullopt;
    const long n = std::stol(m[2]);
    if (n < 1) return std::nullopt;
    // Level 1 asks for level 0, which counts only if the catalogue lists it. Leading zeros are not
    // kept: "X03" looks for "X2".
    std::string lower = m[1].str() + std::to_string(n - 1);
    if (!prices.count(lower)) return std::nullopt;
    return lower;
}

// The grant of the upgrades a device holds and the account lacks. Each is paid for from the
// account's books at its catalogue price, in the order asked, while the books last; the level
// below must be owned or granted first; the endless mode is free once the story has ended.
json grantUpgrades(const json& args, const std::string& player, TitleServer& server) {
    const json* ids = args.is_object() && args.contains("ItemIds") ? &args["ItemIds"] : nullptr;
    // The null check must come first, as ids is null when args is no object or has no ItemIds.
    bool valid = ids && ids->is_array() && ids->size() <= kMaxGrantIds;
    if (valid)
        for (const auto& id : *ids) valid = valid && id.is_string();
    if (!valid) throw ScriptError("ItemIds must be a list of at most 64 item ids");

    const json inventory = server("GetUserInventory", {{"PlayFabId", player}});
    std::set<std::string> owned;
    for (const auto& item : inventory["Inventory"]) owned.insert(item["ItemId"].get<std::string>());
    const std::int64_t funds = inventory["VirtualCurrency"].value("BK", 0);
    // An id missing from the map is not in the catalogue; an id with an empty price is listed but
    // not for sale. The checks below give the two different reasons.
    std::map<std::string, std::optional<std::int64_t>> prices;
    const json catalog = server("GetCatalogItems", json::object());
    for (const auto& item : catalog["Catalog"]) {
        std::optional<std::int64_t> price;
        if (auto p = item.find("VirtualCurrencyPrices"); p != item.end() && p->contains("BK"))
            price = (*p)["BK"].get<std::int64_t>();
        prices[item["ItemId"].get<std::string>()] = price;
    }
    const bool storyEnd = storyEnded(
        server("GetUserData", {{"PlayFabId", player}, {"Keys", {"current_level"}}})["Data"]);

    // Runs along with the loop so that each price is held against what is left. With 100 books and
    // prices 60, 50 and 40, the first is granted, the second refused (50 > 40), and the third
    // still granted, leaving 0.
    std::int64_t spent = 0;
    json results = json::array();
    std::vector<std::string> granted;
    for (const auto& idJson : *ids) {
        const std::string id = idJson.get<std::string>();
        std::string reason;
        std::int64_t price = 0;
        // The first reason that fits wins. The story item is tested before the missing price, so
        // that it can be given free even if the catalogue sets no price for it.
        const auto lower = prices.count(id) ? lowerLevel(id, prices) : std::nullopt;
        if (!prices.count(id))
            reason = "ItemNotFound";
        else if (owned.count(id))
            reason = "AlreadyOwned";
        else if (lower && !owned.count(*lower))
            reason = "LowerLevelMissing";
        else if (id == kStoryEndItem && storyEnd)
            price = 0;
        else if (!prices[id])
            reason = "NotForSale";
        else if (*prices[id] > funds - spent)
            reason = "InsufficientFunds";
        else
            price = *prices[id];
        if (!reason.empty()) {
            results.push_back({{"ItemId", id}, {"Result", false}, {"Reason", reason}});
            continue;
        }
        spent += price;
        // Counting the id as owned at once lets the next level follow in the same request, and
        // makes a repeated id AlreadyOwned instead of charging it twice.
        owned.insert(id);
        granted.push_back(id);
        results.push_back({{"ItemId", id}, {"Result", true}, {"Price", price}});
    }
    // The charge goes before the grant: if it is refused it throws, and no item is handed out.
    // Free grants skip it.
    if (spent > 0)
        server("SubtractUserVirtualCurrency",
               {{"PlayFabId", player}, {"VirtualCurrency", "BK"}, {"Amount", spent}});
    if (!granted.empty()) server("GrantItemsToUser", {{"PlayFabId", player}, {"ItemIds", granted}});
    return {{"ItemGrantResults", results}, {"Spent", spent}, {"Balance", funds - spent}};
}

const std::map<std::string, TitleFunction>& functions() {
    static const std::map<std::string, TitleFunction> table = {{"grantUpgrades", grantUpgrades}};
    return table;
}

}  // namespace

CloudRun runTitleFunction(CallContext& ctx, const std::string& name, const json& args) {
    CloudRun run;
    // An unknown name is reported in the CloudRun, not thrown, with no calls counted.
    auto it = functions().find(name);
    if (it == functions().end()) {
        run.errorName = "CloudScriptNotFound";
        run.error = "No function named " + name + " was found to execute";
        return run;
    }
    // The counter lives in run, outside the try, so the calls made before a throw still show in
    // the reply.
    TitleServer server(ctx, run.apiRequests);
    try {
        run.result = it->second(args, ctx.player, server);
    } catch (const ScriptError& e) {
        run.errorName = "JavascriptException";
        run.error = e.what();
    } catch (const ApiError& e) {
        // A refused Server call throws inside the script, as the service's does.
        run.errorName = "JavascriptException";
        run.error = e.message;
    }
    return run;
}

json executeCloudScript(const json& r, CallContext& ctx) {
    const auto started = std::chrono::steady_clock::now();
    const std::string name = member::text(r, "FunctionName");
    const std::string revision = member::text(r, "RevisionSelection", false);
    if (!revision.empty() && revision != "Live" && revision != "Latest" && revision != "Specific")
        throw errors::invalidParams("RevisionSelection must be Live, Latest or Specific");
    // Both results are dropped: neither value changes which code runs, and the reply gives
    // Revision 1 whatever was asked.
    member::int32(r, "SpecificRevision", 0);
    member::flag(r, "GeneratePlayStreamEvent");
    // Without a FunctionParameter the function gets a JSON null, which grantUpgrades rejects as a
    // bad list.
    const json args = r.contains("FunctionParameter") ? r["FunctionParameter"] : json();
    CloudRun run = runTitleFunction(ctx, name, args);
    json out = {{"FunctionName", name},
                {"Revision", 1},
                {"Logs", json::array()},
                {"ExecutionTimeSeconds",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count()},
                {"MemoryConsumedBytes", 0},
                {"APIRequestsIssued", run.apiRequests},
                {"HttpRequestsIssued", 0}};
    // The reply holds either FunctionResult or Error, never both. A failed function is thus still
    // a normal reply to the call itself.
    if (run.errorName.empty())
        out["FunctionResult"] = run.result;
    else
        out["Error"] = {{"Error", run.errorName}, {"Message", run.error}, {"StackTrace", ""}};
    return out;
}

}  // namespace zb::server
