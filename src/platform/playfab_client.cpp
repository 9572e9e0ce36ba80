/*
 * Sends JSON requests to the PlayFab web API and turns the replies into typed results. Each
 * request method builds a body and a result handler and hands them to call(), which checks
 * settings and credentials and passes the request to send(). The reply goes through parseReply():
 * data reaches the handler, while an error is either queued for another attempt or reported.
 * Retries and locally refused calls wait in waiting_ until poll() takes them out, so poll() must
 * run regularly; installPlayFab() hooks it to the start of each frame. A login reply stores the
 * session ticket that later Session calls send.
 */
#include "platform/playfab_client.hpp"

#include <algorithm>

#include "platform/engine.hpp"
#include "platform/json_depth.hpp"
#include "platform/log.hpp"

namespace zb::playfab {

using nlohmann::json;

namespace {

// No reply of the service comes near this; a bigger one is not read at all.
constexpr std::size_t kMaxReplyBytes = 1 << 20;
// Upper bound on the wait a reply can ask for: a retryAfterSeconds of 300 still gives 60.
constexpr int kMaxRetryAfterSeconds = 60;

// Reads a string field leniently: a missing key, another JSON type or a j that is not an object
// all give "". The last works because find() on a non-object returns end().
std::string text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads a number as int, with 0 for a missing or non-numeric field. Fractions are cut toward zero,
// so 3.9 gives 3.
int number(const json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0;
    double v = it->get<double>();
    // Clamp before the cast: converting a double outside int's range is undefined behaviour. A
    // value of 3000000000 becomes 2147483647.
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Only a JSON true gives true; a missing field, a number or the string "true" gives false.
bool boolean(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// Returns a reference into j, or to a shared null value when the key is absent, so lookups can be
// chained without checks between them. The reference is good only as long as j lives and stays
// unchanged.
const json& member(const json& j, const char* key) {
    static const json none;
    auto it = j.find(key);
    return it == j.end() ? none : *it;
}

// Calls f for the object elements of an array field, in order. A missing or non-array field means
// no calls, and elements of other types are skipped, so f may assume an object.
template <class F>
void eachOf(const json& j, const char* key, F f) {
    const json& list = member(j, key);
    if (!list.is_array()) return;
    for (const json& e : list)
        if (e.is_object()) f(e);
}

// An empty vector becomes [], not null. The parentheses matter: braces could wrap the array in
// another one.
json strings(const std::vector<std::string>& v) { return json(v); }

// The ids sit in nested sections of the reply. A section that is absent leaves its field empty,
// because text() on member()'s null value gives "".
UserAccountInfo accountInfoOf(const json& j) {
    UserAccountInfo a;
    a.PlayFabId = text(j, "PlayFabId");
    a.Username = text(j, "Username");
    a.Email = text(member(j, "PrivateInfo"), "Email");
    a.TitleInfo.DisplayName = text(member(j, "TitleInfo"), "DisplayName");
    a.CustomId = text(member(j, "CustomIdInfo"), "CustomId");
    a.AndroidDeviceId = text(member(j, "AndroidDeviceInfo"), "AndroidDeviceId");
    a.FacebookId = text(member(j, "FacebookInfo"), "FacebookId");
    return a;
}

ItemInstance itemOf(const json& j) {
    // The values are matched to the fields by position, so this order must follow the one in which
    // ItemInstance declares them.
    return {text(j, "ItemId"), text(j, "ItemInstanceId"), text(j, "CatalogVersion"), number(j, "UnitPrice")};
}

// Shared by the three leaderboard calls, whose replies are read alike. Rows keep the order of the
// reply.
GetLeaderboardResult leaderboardOf(const json& d) {
    GetLeaderboardResult r;
    eachOf(d, "Leaderboard", [&](const json& e) {
        r.Leaderboard.push_back(
            {number(e, "Position"), number(e, "StatValue"), text(e, "PlayFabId"), text(e, "DisplayName")});
    });
    r.Version = number(d, "Version");
    return r;
}

// Builds an error for a reply that lacks the service's own error fields. HttpCode keeps the
// status, so an HTML page sent with 503 still counts as transient in retryDelay(), while status 0,
// meaning no reply, does not.
PlayFabError transportError(const HttpResponse& r) {
    PlayFabError e;
    e.HttpCode = static_cast<int>(r.status);
    e.Error = r.status ? "InvalidReply" : "ConnectionError";
    e.ErrorCode = r.status ? 1039 : 0;
    e.ErrorMessage = r.error.empty() ? "the reply is not the service's JSON" : r.error;
    return e;
}

}  // namespace

// One line for logs, such as "NotAuthenticated (1074): not signed in". Each entry of ErrorDetails
// adds its name and problems, as in "; Email: first second".
std::string PlayFabError::GenerateErrorReport() const {
    std::string s = (Error.empty() ? std::string("Error") : Error) + " (" + std::to_string(ErrorCode) + ")";
    if (!ErrorMessage.empty()) s += ": " + ErrorMessage;
    for (const auto& [name, problems] : ErrorDetails) {
        s += "; " + name + ":";
        for (const auto& p : problems) s += " " + p;
    }
    return s;
}

// Decides whether a failed call may be sent again and after what wait; nullopt means report it.
// attempt is the number of the try that just failed, counted from 1. The limit on attempts is not
// applied here but in send().
std::optional<std::chrono::milliseconds> retryDelay(const PlayFabError& e, int attempt,
                                                    std::chrono::milliseconds firstDelay) {
    using std::chrono::milliseconds;
    using std::chrono::seconds;
    // Tested first, so these codes rule out a retry whatever the HTTP status says.
    if (e.ErrorCode == 1000 || e.ErrorCode == 1001 || e.ErrorCode == 1074) return std::nullopt;
    // The reply's own wait is used here, held between 1 and 60 seconds. A reply that names none
    // has 0 and so waits 1 second.
    if (e.HttpCode == 429 || e.ErrorCode == 1199)
        return std::chrono::duration_cast<milliseconds>(
            seconds(std::clamp(e.RetryAfterSeconds, 1, kMaxRetryAfterSeconds)));
    const bool busy = e.ErrorCode == 1123 || e.ErrorCode == 1133;
    const bool transient = e.HttpCode == 408 || e.HttpCode == 409 || e.HttpCode == 500 || e.HttpCode == 502 ||
                           e.HttpCode == 503 || e.HttpCode == 504;
    // A call that got no reply may have been carried out (a purchase): it is not sent twice.
    if (!busy && !transient) return std::nullopt;
    // The wait doubles with each try: with a firstDelay of 500 ms, tries 1, 2 and 3 give 500, 1000
    // and 2000 ms. The clamp stops the growth at 1024 times firstDelay and keeps the shift in
    // range.
    return firstDelay * (1 << std::clamp(attempt - 1, 0, 10));
}

// Sets either data or error. Callers test data first, since error is filled only when data is
// absent.
Reply parseReply(const HttpResponse& response) {
    Reply r;
    // The size is checked before any parsing. The error keeps the HTTP status, so an oversized 503
    // reply can still be retried.
    if (response.body.size() > kMaxReplyBytes) {
        r.error = transportError(response);
        r.error.ErrorMessage = "the reply is larger than " + std::to_string(kMaxReplyBytes) + " bytes";
        return r;
    }
    // The nesting depth is checked before the parse, and a body that fails becomes a discarded
    // value. Malformed JSON gives the same, since parse() is told not to throw. Neither is an
    // object, so both end in transportError() below.
    json body = jsonDepthError(response.body).empty() ? json::parse(response.body, nullptr, false)
                                                      : json(json::value_t::discarded);
    // Success needs both status 200 and an object under "data". A 200 reply without it is treated
    // as an error.
    if (response.status == 200 && body.is_object() && member(body, "data").is_object()) {
        r.data = body["data"];
        return r;
    }
    // Without a string under "error" the body is not the service's error form, for example a
    // proxy's page.
    if (!body.is_object() || !member(body, "error").is_string()) {
        r.error = transportError(response);
        return r;
    }
    PlayFabError& e = r.error;
    // The real HTTP status wins; the code written in the body serves only when there is no status.
    e.HttpCode = response.status ? static_cast<int>(response.status) : number(body, "code");
    e.HttpStatus = text(body, "status");
    e.Error = text(body, "error");
    e.ErrorCode = number(body, "errorCode");
    e.ErrorMessage = text(body, "errorMessage");
    e.RetryAfterSeconds = number(body, "retryAfterSeconds");
    if (const json& d = member(body, "errorDetails"); d.is_object())
        for (const auto& [name, list] : d.items()) {
            // The entry is made before the list is checked, so a field name is kept even when its
            // problems are not an array.
            auto& out = e.ErrorDetails[name];
            if (list.is_array())
                for (const auto& p : list)
                    if (p.is_string()) out.push_back(p.get<std::string>());
        }
    return r;
}

// All four flags are sent, false ones included. Pairs that each start with a string make this list
// a JSON object, not an array.
json GetPlayerCombinedInfoRequestParams::toJson() const {
    return {{"GetUserAccountInfo", GetUserAccountInfo},
            {"GetUserInventory", GetUserInventory},
            {"GetUserVirtualCurrency", GetUserVirtualCurrency},
            {"GetPlayerStatistics", GetPlayerStatistics}};
}

// All that is needed to send a request again. It is shared between waiting_ and the HTTP callback,
// so it lives until the last of them lets go. The body is stored as text, so each retry sends the
// same bytes.
struct Client::Call {
    std::string path;
    Auth auth;
    std::string body;
    std::function<void(const json&)> onData;
    OnError onError;
    // Once this has expired, neither callback is run.
    LifeToken owner;
    bool isLogin = false;
    // The try now being made, counted from 1; raised just before a retry is queued.
    int attempt = 1;
    std::optional<PlayFabError> failNow;  // refused before sending
};

Client::Client(HttpClient& http, Settings settings) : http_(http), settings_(std::move(settings)) {}

Client::~Client() { *alive_ = false; }

// Session calls made after this are refused until another login succeeds. The secret key belongs
// to the settings and stays.
void Client::ForgetAllCredentials() {
    sessionTicket_.clear();
    playFabId_.clear();
}

// Counts requests awaiting a reply plus the queue, which holds both retries and refused calls
// whose error is not yet delivered.
std::size_t Client::pending() const { return inFlight_ + waiting_.size(); }

// Common path of all requests. It completes and serialises the body, then either sends it or
// queues a refusal; onError is not run from inside this method for a refusal.
void Client::call(const char* path, Auth auth, json body, std::function<void(const json&)> onData, OnError onError,
                  LifeToken owner, bool isLogin) {
    if (!settings_.configured() && fallback_) {
        // The fallback settings are fetched on the first call that finds none configured. The
        // function is moved out and cleared before it runs, so it runs once even if it leads back
        // here or its settings are not configured either.
        auto fallback = std::move(fallback_);
        fallback_ = nullptr;
        settings_ = fallback();
    }
    auto c = std::make_shared<Call>();
    c->path = path;
    c->auth = auth;
    // Added after the fallback has run, so the id comes from the settings finally in use.
    if (isLogin) body["TitleId"] = settings_.titleId;
    c->body = body.dump();
    c->onData = std::move(onData);
    c->onError = std::move(onError);
    c->owner = std::move(owner);
    c->isLogin = isLogin;
    // Queues the error as due now, so the caller gets it from a later poll() and not while still
    // inside its own call. NotAuthenticated carries code 1074, other refusals 0.
    auto refuse = [&](const char* error, const char* message) {
        c->failNow = PlayFabError{0, "", error, error == std::string("NotAuthenticated") ? 1074 : 0, message, {}, 0};
        waiting_.emplace_back(clock(), c);
    };
    // The title is checked first, so an unconfigured client reports that and not a missing
    // sign-in. Logins use Auth::None and pass without a ticket.
    if (!settings_.configured()) return refuse("NotConfigured", "no online title is configured");
    if (auth == Auth::Session && sessionTicket_.empty()) return refuse("NotAuthenticated", "not signed in");
    if (auth == Auth::SecretKey && settings_.secretKey.empty()) return refuse("NotConfigured", "no secret key");
    send(c);
}

// Makes one attempt; call() uses it for the first and poll() for the later ones. Headers are built
// anew each time, so a retry carries the ticket held at that moment.
void Client::send(std::shared_ptr<Call> c) {
    HttpHeaders headers = {{"X-PlayFabSDK", "ZolbarRest-1.0"}};
    if (c->auth == Auth::Session) headers.emplace_back("X-Authorization", sessionTicket_);
    if (c->auth == Auth::SecretKey) headers.emplace_back("X-SecretKey", settings_.secretKey);
    // Raised before the post, so the count balances even if the callback runs at once.
    ++inFlight_;
    std::weak_ptr<bool> alive = alive_;
    http_.postJson(
        settings_.apiHost + "/" + c->path, c->body, headers,
        [this, alive, c](const HttpResponse& response) {
            // Must come before any use of this: the reply may arrive after the client is gone, and
            // the weak pointer expires when alive_ is released.
            if (alive.expired()) return;
            --inFlight_;
            // With the owner gone the reply is dropped whole: no callback, no retry, and a login's
            // ticket is not stored.
            if (c->owner.expired()) return;
            Reply reply = parseReply(response);
            if (reply.data) {
                // Stored before onData runs, so the login handler can start Session calls straight
                // away.
                if (c->isLogin) {
                    sessionTicket_ = text(*reply.data, "SessionTicket");
                    playFabId_ = text(*reply.data, "PlayFabId");
                }
                if (c->onData) c->onData(*reply.data);
                return;
            }
            // Needs both a retryable error and a try left. With maxAttempts at 3, failures 1 and 2
            // are queued again and failure 3 goes to onError. Rate-limited tries count too.
            auto delay = retryDelay(reply.error, c->attempt, settings_.firstRetryDelay);
            if (delay && c->attempt < settings_.maxAttempts) {
                ++c->attempt;
                waiting_.emplace_back(clock() + *delay, c);
                return;
            }
            if (c->onError) c->onError(reply.error);
        },
        HttpOptions{settings_.timeout, {}});
}

// Sends the retries that are due and delivers the refusals.
void Client::poll() {
    const auto t = clock();
    std::vector<std::shared_ptr<Call>> due;
    // Due calls are taken out of waiting_ before any of them runs. Their callbacks may start calls
    // that add to waiting_, which would upset a loop over it; such additions wait for a later
    // poll().
    std::erase_if(waiting_, [&](const auto& w) {
        if (w.first > t) return false;
        due.push_back(w.second);
        return true;
    });
    for (auto& c : due) {
        // The owner may have gone while the call waited, so it is checked again before anything is
        // sent or reported.
        if (c->owner.expired()) continue;
        if (c->failNow) {
            if (c->onError) c->onError(*c->failNow);
            continue;
        }
        send(c);
    }
}

// ---- the calls ----

namespace {
json info(const GetPlayerCombinedInfoRequestParams& p) { return p.toJson(); }

// Reads the same data from which send() has already stored the ticket. AccountInfo is set only if
// the reply holds that object.
LoginResult loginOf(const json& d) {
    LoginResult r;
    r.SessionTicket = text(d, "SessionTicket");
    r.PlayFabId = text(d, "PlayFabId");
    r.NewlyCreated = boolean(d, "NewlyCreated");
    r.LastLoginTime = text(d, "LastLoginTime");
    if (const json& a = member(member(d, "InfoResultPayload"), "AccountInfo"); a.is_object())
        r.AccountInfo = accountInfoOf(a);
    return r;
}

// Handler for calls whose reply data is of no interest: f gets a default Result, and an unset f is
// allowed.
template <class Result>
std::function<void(const json&)> empty(OnResult<Result> f) {
    return [f = std::move(f)](const json&) {
        if (f) f(Result{});
    };
}
}  // namespace

// Builds a handler from the enclosing method's onResult, which it moves from. expr sees the reply
// data as d and is evaluated only when a callback is set. An expr with commas directly inside
// braces needs parentheses around it, since braces do not keep the preprocessor from splitting
// arguments.
#define ZB_DELIVER(ResultType, expr) \
    [f = std::move(onResult)](const json& d) { \
        if (f) f(expr); \
    }

// The final true marks a login, as in the three logins below: call() adds the title id and send()
// keeps the ticket from the reply.
void Client::LoginWithAndroidDeviceID(const LoginWithAndroidDeviceIDRequest& r, OnResult<LoginResult> onResult,
                                      OnError onError, LifeToken owner) {
    call("Client/LoginWithAndroidDeviceID", Auth::None,
         {{"AndroidDeviceId", r.AndroidDeviceId}, {"AndroidDevice", r.AndroidDevice}, {"OS", r.OS},
          {"CreateAccount", r.CreateAccount}, {"InfoRequestParameters", info(r.InfoRequestParameters)}},
         ZB_DELIVER(LoginResult, loginOf(d)), std::move(onError), std::move(owner), true);
}

void Client::LoginWithCustomID(const LoginWithCustomIDRequest& r, OnResult<LoginResult> onResult, OnError onError,
                               LifeToken owner) {
    call("Client/LoginWithCustomID", Auth::None,
         {{"CustomId", r.CustomId}, {"CreateAccount", r.CreateAccount},
          {"InfoRequestParameters", info(r.InfoRequestParameters)}},
         ZB_DELIVER(LoginResult, loginOf(d)), std::move(onError), std::move(owner), true);
}

// Sends no CreateAccount flag, unlike the other logins.
void Client::LoginWithEmailAddress(const LoginWithEmailAddressRequest& r, OnResult<LoginResult> onResult,
                                   OnError onError, LifeToken owner) {
    call("Client/LoginWithEmailAddress", Auth::None,
         {{"Email", r.Email}, {"Password", r.Password}, {"InfoRequestParameters", info(r.InfoRequestParameters)}},
         ZB_DELIVER(LoginResult, loginOf(d)), std::move(onError), std::move(owner), true);
}

void Client::LoginWithFacebook(const LoginWithFacebookRequest& r, OnResult<LoginResult> onResult, OnError onError,
                               LifeToken owner) {
    call("Client/LoginWithFacebook", Auth::None,
         {{"AccessToken", r.AccessToken}, {"CreateAccount", r.CreateAccount},
          {"InfoRequestParameters", info(r.InfoRequestParameters)}},
         ZB_DELIVER(LoginResult, loginOf(d)), std::move(onError), std::move(owner), true);
}

// Works on the signed-in account, so it is refused without a ticket. The name in the result is the
// one the reply gives, not the one requested.
void Client::AddUsernamePassword(const AddUsernamePasswordRequest& r, OnResult<AddUsernamePasswordResult> onResult,
                                 OnError onError, LifeToken owner) {
    call("Client/AddUsernamePassword", Auth::Session,
         {{"Username", r.Username}, {"Email", r.Email}, {"Password", r.Password}},
         ZB_DELIVER(AddUsernamePasswordResult, AddUsernamePasswordResult{text(d, "Username")}), std::move(onError),
         std::move(owner));
}

void Client::LinkCustomID(const LinkCustomIDRequest& r, OnResult<EmptyResult> onResult, OnError onError,
                          LifeToken owner) {
    call("Client/LinkCustomID", Auth::Session, {{"CustomId", r.CustomId}, {"ForceLink", r.ForceLink}},
         empty(std::move(onResult)), std::move(onError), std::move(owner));
}

void Client::UnlinkAndroidDeviceID(const UnlinkAndroidDeviceIDRequest& r, OnResult<EmptyResult> onResult,
                                   OnError onError, LifeToken owner) {
    json body = json::object();
    // An empty id is left out of the body instead of being sent as "". Starting from
    // json::object() then gives {}, where a default json would be sent as null.
    if (!r.AndroidDeviceId.empty()) body["AndroidDeviceId"] = r.AndroidDeviceId;
    call("Client/UnlinkAndroidDeviceID", Auth::Session, body, empty(std::move(onResult)), std::move(onError),
         std::move(owner));
}

void Client::GetAccountInfo(OnResult<GetAccountInfoResult> onResult, OnError onError, LifeToken owner) {
    call("Client/GetAccountInfo", Auth::Session, json::object(),
         ZB_DELIVER(GetAccountInfoResult, GetAccountInfoResult{accountInfoOf(member(d, "AccountInfo"))}),
         std::move(onError), std::move(owner));
}

void Client::GetUserInventory(OnResult<GetUserInventoryResult> onResult, OnError onError, LifeToken owner) {
    call("Client/GetUserInventory", Auth::Session, json::object(),
         [f = std::move(onResult)](const json& d) {
             GetUserInventoryResult r;
             eachOf(d, "Inventory", [&](const json& e) { r.Inventory.push_back(itemOf(e)); });
             if (const json& v = member(d, "VirtualCurrency"); v.is_object())
                 for (const auto& [code, amount] : v.items())
                     if (amount.is_number()) r.VirtualCurrency[code] = number(v, code.c_str());
             if (f) f(r);
         },
         std::move(onError), std::move(owner));
}

void Client::GetUserData(const GetUserDataRequest& r, OnResult<GetUserDataResult> onResult, OnError onError,
                         LifeToken owner) {
    json body = json::object();
    // With no keys given the field is left out, so the request names no filter.
    if (!r.Keys.empty()) body["Keys"] = strings(r.Keys);
    call("Client/GetUserData", Auth::Session, body,
         [f = std::move(onResult)](const json& d) {
             GetUserDataResult r;
             // Records that are not objects are skipped; a record without a string Value is kept
             // with an empty one.
             if (const json& data = member(d, "Data"); data.is_object())
                 for (const auto& [key, rec] : data.items())
                     if (rec.is_object()) r.Data[key] = {text(rec, "Value"), text(rec, "LastUpdated")};
             r.DataVersion = number(d, "DataVersion");
             if (f) f(r);
         },
         std::move(onError), std::move(owner));
}

void Client::UpdateUserData(const UpdateUserDataRequest& r, OnResult<UpdateUserDataResult> onResult,
                            OnError onError, LifeToken owner) {
    json body = {{"Data", r.Data}};
    // Sent only when there is something to remove.
    if (!r.KeysToRemove.empty()) body["KeysToRemove"] = strings(r.KeysToRemove);
    call("Client/UpdateUserData", Auth::Session, body,
         ZB_DELIVER(UpdateUserDataResult, UpdateUserDataResult{number(d, "DataVersion")}), std::move(onError),
         std::move(owner));
}

void Client::AddUserVirtualCurrency(const AddUserVirtualCurrencyRequest& r,
                                    OnResult<ModifyUserVirtualCurrencyResult> onResult, OnError onError,
                                    LifeToken owner) {
    // The result expression is in parentheses because its braces hold commas that would otherwise
    // split the macro's arguments.
    call("Client/AddUserVirtualCurrency", Auth::Session, {{"VirtualCurrency", r.VirtualCurrency}, {"Amount", r.Amount}},
         ZB_DELIVER(ModifyUserVirtualCurrencyResult,
                    (ModifyUserVirtualCurrencyResult{number(d, "Balance"), number(d, "BalanceChange"),
                                                     text(d, "PlayFabId"), text(d, "VirtualCurrency")})),
         std::move(onError), std::move(owner));
}

// Can be charged for, which is why retryDelay() gives up when no reply came: the purchase may have
// gone through.
void Client::PurchaseItem(const PurchaseItemRequest& r, OnResult<PurchaseItemResult> onResult, OnError onError,
                          LifeToken owner) {
    json body = {{"ItemId", r.ItemId}, {"Price", r.Price}, {"VirtualCurrency", r.VirtualCurrency}};
    if (!r.CatalogVersion.empty()) body["CatalogVersion"] = r.CatalogVersion;
    call("Client/PurchaseItem", Auth::Session, body,
         [f = std::move(onResult)](const json& d) {
             PurchaseItemResult r;
             eachOf(d, "Items", [&](const json& e) { r.Items.push_back(itemOf(e)); });
             if (f) f(r);
         },
         std::move(onError), std::move(owner));
}

void Client::UpdateUserTitleDisplayName(const UpdateUserTitleDisplayNameRequest& r,
                                        OnResult<UpdateUserTitleDisplayNameResult> onResult, OnError onError,
                                        LifeToken owner) {
    call("Client/UpdateUserTitleDisplayName", Auth::Session, {{"DisplayName", r.DisplayName}},
         ZB_DELIVER(UpdateUserTitleDisplayNameResult, UpdateUserTitleDisplayNameResult{text(d, "DisplayName")}),
         std::move(onError), std::move(owner));
}

void Client::UpdatePlayerStatistics(const UpdatePlayerStatisticsRequest& r, OnResult<EmptyResult> onResult,
                                    OnError onError, LifeToken owner) {
    // Starts as an array so that no statistics gives [] and not null. Each entry becomes an object
    // with a name and a value.
    json stats = json::array();
    for (const auto& s : r.Statistics) stats.push_back({{"StatisticName", s.StatisticName}, {"Value", s.Value}});
    call("Client/UpdatePlayerStatistics", Auth::Session, {{"Statistics", stats}}, empty(std::move(onResult)),
         std::move(onError), std::move(owner));
}

void Client::GetPlayerStatistics(const GetPlayerStatisticsRequest& r, OnResult<GetPlayerStatisticsResult> onResult,
                                 OnError onError, LifeToken owner) {
    json body = json::object();
    if (!r.StatisticNames.empty()) body["StatisticNames"] = strings(r.StatisticNames);
    call("Client/GetPlayerStatistics", Auth::Session, body,
         [f = std::move(onResult)](const json& d) {
             GetPlayerStatisticsResult r;
             // Each row is built by position: name, value, version.
             eachOf(d, "Statistics", [&](const json& e) {
                 r.Statistics.push_back({text(e, "StatisticName"), number(e, "Value"), number(e, "Version")});
             });
             if (f) f(r);
         },
         std::move(onError), std::move(owner));
}

void Client::GetLeaderboard(const GetLeaderboardRequest& r, OnResult<GetLeaderboardResult> onResult,
                            OnError onError, LifeToken owner) {
    call("Client/GetLeaderboard", Auth::Session,
         {{"StatisticName", r.StatisticName}, {"StartPosition", r.StartPosition},
          {"MaxResultsCount", r.MaxResultsCount}},
         ZB_DELIVER(GetLeaderboardResult, leaderboardOf(d)), std::move(onError), std::move(owner));
}

// Takes no start position, unlike the other two leaderboard calls.
void Client::GetLeaderboardAroundPlayer(const GetLeaderboardAroundPlayerRequest& r,
                                        OnResult<GetLeaderboardResult> onResult, OnError onError, LifeToken owner) {
    call("Client/GetLeaderboardAroundPlayer", Auth::Session,
         {{"StatisticName", r.StatisticName}, {"MaxResultsCount", r.MaxResultsCount}},
         ZB_DELIVER(GetLeaderboardResult, leaderboardOf(d)), std::move(onError), std::move(owner));
}

void Client::GetFriendLeaderboard(const GetFriendLeaderboardRequest& r, OnResult<GetLeaderboardResult> onResult,
                                  OnError onError, LifeToken owner) {
    call("Client/GetFriendLeaderboard", Auth::Session,
         {{"StatisticName", r.StatisticName}, {"StartPosition", r.StartPosition},
          {"MaxResultsCount", r.MaxResultsCount}, {"IncludeFacebookFriends", r.IncludeFacebookFriends}},
         ZB_DELIVER(GetLeaderboardResult, leaderboardOf(d)), std::move(onError), std::move(owner));
}

void Client::ExecuteCloudScript(const ExecuteCloudScriptRequest& r, OnResult<ExecuteCloudScriptResult> onResult,
                                OnError onError, LifeToken owner) {
    json body = {{"FunctionName", r.FunctionName}, {"GeneratePlayStreamEvent", r.GeneratePlayStreamEvent}};
    // A null parameter is left out; other values, such as 0 or an empty object, are sent.
    if (!r.FunctionParameter.is_null()) body["FunctionParameter"] = r.FunctionParameter;
    call("Client/ExecuteCloudScript", Auth::Session, body,
         [f = std::move(onResult)](const json& d) {
             ExecuteCloudScriptResult r;
             r.FunctionName = text(d, "FunctionName");
             r.Revision = number(d, "Revision");
             // Copied out of the reply, so the result may outlive it; null when the script
             // returned nothing.
             r.FunctionResult = member(d, "FunctionResult");
             r.APIRequestsIssued = number(d, "APIRequestsIssued");
             // A script that failed still comes as a successful reply: onResult runs with Error
             // set, and onError does not. Callers must check Error themselves.
             if (const json& e = member(d, "Error"); e.is_object())
                 r.Error = ScriptExecutionError{text(e, "Error"), text(e, "Message")};
             if (f) f(r);
         },
         std::move(onError), std::move(owner));
}

// Uses the secret key and not the player's ticket, so no sign-in is needed and PlayFabId names the
// receiver. Success of the call does not mean every item was granted: each row has its own Result.
void Client::GrantItemsToUser(const GrantItemsToUserRequest& r, OnResult<GrantItemsToUserResult> onResult,
                              OnError onError, LifeToken owner) {
    call("Server/GrantItemsToUser", Auth::SecretKey,
         {{"ItemIds", strings(r.ItemIds)}, {"PlayFabId", r.PlayFabId}},
         [f = std::move(onResult)](const json& d) {
             GrantItemsToUserResult r;
             eachOf(d, "ItemGrantResults",
                    [&](const json& e) { r.ItemGrantResults.push_back({text(e, "ItemId"), boolean(e, "Result")}); });
             if (f) f(r);
         },
         std::move(onError), std::move(owner));
}

#undef ZB_DELIVER

// Reuses the engine's HTTP client or installs one, since the PlayFab client needs it from
// construction.
std::shared_ptr<Client> installPlayFab(Engine& engine, Settings settings) {
    HttpClient* http = engine.service<HttpClient>();
    // Holds a newly installed HTTP client until this function returns; http itself owns nothing.
    std::shared_ptr<HttpClient> own;
    if (!http) {
        own = installHttp(engine);
        http = own.get();
    }
    auto client = std::make_shared<Client>(*http, std::move(settings));
    engine.setService<Client>(client);
    // The hook holds a bare pointer, so the client must stay registered with the engine for as
    // long as the hook can run.
    engine.addHook(FramePhase::BeginFrame, [c = client.get()] { c->poll(); });
    return client;
}

// Returns a pointer that the caller does not own, null when there is no current engine, so check
// it before use.
Client* playFabService() {
    Engine* engine = Engine::currentOrNull();
    return engine ? engine->service<Client>() : nullptr;
}

}  // namespace zb::playfab
