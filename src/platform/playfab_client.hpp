// The online-account service's client: its REST calls as typed requests and results, sent on the
// engine's HTTP client, answered on the main thread, never waiting in a frame. It knows accounts,
// items, currencies, user data and statistics, not what the game's items mean.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/http_client.hpp"

namespace zb {
class Engine;
}

namespace zb::playfab {

// The one place that knows where the title lives and its key. From settings, never the
// repository; the secret key is sent only in X-SecretKey and never logged or shown.
struct Settings {
    std::string titleId;
    std::string apiHost;    // "https://TITLE.playfabapi.com", or "http://127.0.0.1:PORT" for ours
    std::string secretKey;  // empty: grants are left to the title's own code on the service
    std::chrono::milliseconds timeout{10000};
    int maxAttempts = 4;                      // the first try and its retries
    std::chrono::milliseconds firstRetryDelay{500};  // doubled at each retry
    bool configured() const { return !titleId.empty() && !apiHost.empty(); }
};

// A failed call as the service reports it (or as the transport failed: HttpCode 0).
struct PlayFabError {
    int HttpCode = 0;
    std::string HttpStatus;
    std::string Error;      // "AccountNotFound"; "ConnectionError" when no reply came
    int ErrorCode = 0;      // 1001
    std::string ErrorMessage;
    std::map<std::string, std::vector<std::string>> ErrorDetails;
    int RetryAfterSeconds = 0;
    // One line: "AccountNotFound (1001): User not found; Email: not valid".
    std::string GenerateErrorReport() const;
};

// Whether a failed call is worth sending again, and after how long (empty: never).
std::optional<std::chrono::milliseconds> retryDelay(const PlayFabError& e, int attempt,
                                                    std::chrono::milliseconds firstDelay);
// A reply's body (and status) read as a result's data or as an error.
struct Reply {
    std::optional<nlohmann::json> data;
    PlayFabError error;
};
Reply parseReply(const HttpResponse& response);

// ---- requests and results (members named as on the wire) ----

struct GetPlayerCombinedInfoRequestParams {
    bool GetUserAccountInfo = false;
    bool GetUserInventory = false;
    bool GetUserVirtualCurrency = false;
    bool GetPlayerStatistics = false;
    nlohmann::json toJson() const;
};

struct UserTitleInfo {
    std::string DisplayName;  // empty when none was set
};
struct UserAccountInfo {
    std::string PlayFabId;
    std::string Username;
    std::string Email;
    UserTitleInfo TitleInfo;
    std::string CustomId;
    std::string AndroidDeviceId;
    std::string FacebookId;
};

struct LoginResult {
    std::string SessionTicket;
    std::string PlayFabId;
    bool NewlyCreated = false;
    std::string LastLoginTime;
    std::optional<UserAccountInfo> AccountInfo;  // when asked for in the info parameters
};

struct LoginWithAndroidDeviceIDRequest {
    std::string AndroidDeviceId, AndroidDevice, OS;
    bool CreateAccount = false;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;
};
struct LoginWithCustomIDRequest {
    std::string CustomId;
    bool CreateAccount = false;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;
};
struct LoginWithEmailAddressRequest {
    std::string Email, Password;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;
};
struct LoginWithFacebookRequest {
    std::string AccessToken;
    bool CreateAccount = false;
    GetPlayerCombinedInfoRequestParams InfoRequestParameters;
};
struct AddUsernamePasswordRequest {
    std::string Username, Email, Password;
};
struct AddUsernamePasswordResult {
    std::string Username;
};
struct LinkCustomIDRequest {
    std::string CustomId;
    bool ForceLink = false;
};
struct UnlinkAndroidDeviceIDRequest {
    std::string AndroidDeviceId;  // empty: the device last used
};
struct EmptyResult {};

struct ItemInstance {
    std::string ItemId, ItemInstanceId, CatalogVersion;
    int UnitPrice = 0;
};
struct GetUserInventoryResult {
    std::vector<ItemInstance> Inventory;
    std::map<std::string, int> VirtualCurrency;
};
struct UserDataRecord {
    std::string Value;
    std::string LastUpdated;
};
struct GetUserDataRequest {
    std::vector<std::string> Keys;  // empty: every key
};
struct GetUserDataResult {
    std::map<std::string, UserDataRecord> Data;
    std::int64_t DataVersion = 0;
};
struct UpdateUserDataRequest {
    std::map<std::string, std::string> Data;
    std::vector<std::string> KeysToRemove;
};
struct UpdateUserDataResult {
    std::int64_t DataVersion = 0;
};
struct AddUserVirtualCurrencyRequest {
    std::string VirtualCurrency;
    int Amount = 0;
};
struct ModifyUserVirtualCurrencyResult {
    int Balance = 0, BalanceChange = 0;
    std::string PlayFabId, VirtualCurrency;
};
struct PurchaseItemRequest {
    std::string ItemId;
    int Price = 0;
    std::string VirtualCurrency;
    std::string CatalogVersion;  // empty: the title's primary catalogue
};
struct PurchaseItemResult {
    std::vector<ItemInstance> Items;
};
struct UpdateUserTitleDisplayNameRequest {
    std::string DisplayName;
};
struct UpdateUserTitleDisplayNameResult {
    std::string DisplayName;
};
struct StatisticUpdate {
    std::string StatisticName;
    int Value = 0;
};
struct UpdatePlayerStatisticsRequest {
    std::vector<StatisticUpdate> Statistics;
};
struct StatisticValue {
    std::string StatisticName;
    int Value = 0;
    int Version = 0;
};
struct GetPlayerStatisticsRequest {
    std::vector<std::string> StatisticNames;  // empty: all
};
struct GetPlayerStatisticsResult {
    std::vector<StatisticValue> Statistics;
};
struct GetLeaderboardRequest {
    std::string StatisticName;
    int StartPosition = 0;
    int MaxResultsCount = 10;
};
struct GetLeaderboardAroundPlayerRequest {
    std::string StatisticName;
    int MaxResultsCount = 10;
};
// The player's friends (and the player) ranked on one statistic.
struct GetFriendLeaderboardRequest {
    std::string StatisticName;
    int StartPosition = 0;
    int MaxResultsCount = 10;
    bool IncludeFacebookFriends = true;
};
struct PlayerLeaderboardEntry {
    int Position = 0;  // 0-based
    int StatValue = 0;
    std::string PlayFabId;
    std::string DisplayName;  // empty when the player has none
};
struct GetLeaderboardResult {
    std::vector<PlayerLeaderboardEntry> Leaderboard;
    int Version = 0;
};
struct GetAccountInfoResult {
    UserAccountInfo AccountInfo;
};
struct GrantItemsToUserRequest {
    std::vector<std::string> ItemIds;
    std::string PlayFabId;
};
struct GrantedItem {
    std::string ItemId;
    bool Result = false;
};
struct GrantItemsToUserResult {
    std::vector<GrantedItem> ItemGrantResults;
};

// The title's code run on the service for the signed-in player.
struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    nlohmann::json FunctionParameter;  // null: none
    bool GeneratePlayStreamEvent = false;
};
struct ScriptExecutionError {
    std::string Error;  // "JavascriptException", "CloudScriptNotFound"
    std::string Message;
};
struct ExecuteCloudScriptResult {
    std::string FunctionName;
    int Revision = 0;
    nlohmann::json FunctionResult;  // what the function returned
    std::optional<ScriptExecutionError> Error;  // the function threw (the call itself succeeded)
    int APIRequestsIssued = 0;
};

template <class Result>
using OnResult = std::function<void(const Result&)>;
using OnError = std::function<void(const PlayFabError&)>;

class Client {
  public:
    // `http` must outlive the client; the engine wiring below arranges that.
    Client(HttpClient& http, Settings settings);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    const Settings& settings() const { return settings_; }
    void setSettings(Settings settings) { settings_ = std::move(settings); }
    // Asked once, at the first call, for settings when none are configured (the game's own
    // backend is started only when something goes online).
    void setFallback(std::function<Settings()> fallback) { fallback_ = std::move(fallback); }

    bool IsClientLoggedIn() const { return !sessionTicket_.empty(); }
    const std::string& PlayFabId() const { return playFabId_; }
    void ForgetAllCredentials();

    // Each call's callbacks run on the main thread, once, unless `owner` has gone by then.
    void LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest&, OnResult<LoginResult>, OnError, LifeToken owner = {});
    void LoginWithCustomID(const LoginWithCustomIDRequest&, OnResult<LoginResult>, OnError, LifeToken owner = {});
    void LoginWithEmailAddress(const LoginWithEmailAddressRequest&, OnResult<LoginResult>, OnError, LifeToken owner = {});
    void LoginWithFacebook(const LoginWithFacebookRequest&, OnResult<LoginResult>, OnError, LifeToken owner = {});
    void AddUsernamePassword(const AddUsernamePasswordRequest&, OnResult<AddUsernamePasswordResult>, OnError, LifeToken owner = {});
    void LinkCustomID(const LinkCustomIDRequest&, OnResult<EmptyResult>, OnError, LifeToken owner = {});
    void UnlinkAndroidDeviceID(const UnlinkAndroidDeviceIDRequest&, OnResult<EmptyResult>, OnError, LifeToken owner = {});
    void GetAccountInfo(OnResult<GetAccountInfoResult>, OnError, LifeToken owner = {});
    void GetUserInventory(OnResult<GetUserInventoryResult>, OnError, LifeToken owner = {});
    void GetUserData(const GetUserDataRequest&, OnResult<GetUserDataResult>, OnError, LifeToken owner = {});
    void UpdateUserData(const UpdateUserDataRequest&, OnResult<UpdateUserDataResult>, OnError, LifeToken owner = {});
    void AddUserVirtualCurrency(const AddUserVirtualCurrencyRequest&, OnResult<ModifyUserVirtualCurrencyResult>, OnError, LifeToken owner = {});
    void PurchaseItem(const PurchaseItemRequest&, OnResult<PurchaseItemResult>, OnError, LifeToken owner = {});
    void UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest&, OnResult<UpdateUserTitleDisplayNameResult>, OnError, LifeToken owner = {});
    void UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest&, OnResult<EmptyResult>, OnError, LifeToken owner = {});
    void GetPlayerStatistics(const GetPlayerStatisticsRequest&, OnResult<GetPlayerStatisticsResult>, OnError, LifeToken owner = {});
    void GetLeaderboard(const GetLeaderboardRequest&, OnResult<GetLeaderboardResult>, OnError, LifeToken owner = {});
    void GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest&, OnResult<GetLeaderboardResult>, OnError, LifeToken owner = {});
    void GetFriendLeaderboard(const GetFriendLeaderboardRequest&, OnResult<GetLeaderboardResult>, OnError, LifeToken owner = {});
    void ExecuteCloudScript(const ExecuteCloudScriptRequest&, OnResult<ExecuteCloudScriptResult>, OnError, LifeToken owner = {});
    // A Server call with the title's secret key: only for a program configured with one.
    bool HoldsSecretKey() const { return !settings_.secretKey.empty(); }
    void GrantItemsToUser(const GrantItemsToUserRequest&, OnResult<GrantItemsToUserResult>, OnError, LifeToken owner = {});

    // Sends retries whose time has come. Main thread, once per frame; never waits.
    void poll();
    // Calls whose callbacks have not run yet (retries waiting included).
    std::size_t pending() const;

    // Time for the retry delays; tests set it.
    std::function<std::chrono::steady_clock::time_point()> clock = [] { return std::chrono::steady_clock::now(); };

  private:
    enum class Auth { None, Session, SecretKey };
    struct Call;
    void send(std::shared_ptr<Call> call);
    void call(const char* path, Auth auth, nlohmann::json body, std::function<void(const nlohmann::json&)> onData,
              OnError onError, LifeToken owner, bool isLogin = false);

    HttpClient& http_;
    Settings settings_;
    std::function<Settings()> fallback_;
    std::string sessionTicket_, playFabId_;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::shared_ptr<Call>>> waiting_;
    std::size_t inFlight_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Engine wiring: one client on the engine's HTTP client, polled at the start of each frame.
std::shared_ptr<Client> installPlayFab(Engine& engine, Settings settings);
// The current engine's client, or null when none is installed.
Client* playFabService();

}  // namespace zb::playfab
