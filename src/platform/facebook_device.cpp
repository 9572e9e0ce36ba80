/*
 * Signs a person in with a code typed on another device, and keeps the resulting token in a file
 * between runs. A login goes from asking for a code, through polling its status, to asking who
 * signed in. Replies move it on, while tick(), run from a frame hook, sends the polls and enforces
 * the deadline. Every end of a login passes through finish(), which returns to Idle and raises
 * attempt_, so that replies to an earlier attempt are ignored.
 */
#include "platform/facebook_device.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine.hpp"
#include "platform/http_client.hpp"
#include "platform/log.hpp"

namespace zb::facebook {

namespace {

// Facebook's error subcodes of the status poll; the last two are not stated in Facebook's guide.
constexpr int kPending = 1349174;
constexpr int kSlowDown = 1349172;
constexpr int kExpired = 1349152;
// An expired or revoked user token.
constexpr int kBadToken = 190;
// How much longer to wait after being told to slow down, and the longest wait.
constexpr double kSlowDownFactor = 2;
constexpr std::chrono::seconds kLongestInterval{60};

const char* kUnavailable = "Facebook sign-in is not available";
const char* kUnreachable = "Facebook cannot be reached. Try again.";
const char* kExpiredText = "The Facebook code has expired. Try again.";
const char* kNotConfirmed = "Facebook did not confirm the sign-in. Try again.";

// Works byte by byte, so a UTF-8 character becomes several escapes. The unsigned type keeps
// isalnum defined for bytes above 127 and the shift within 0 to 15: '|' is 0x7C, so c >> 4 is 7, c
// & 15 is 12, and the result is "%7C".
std::string percentEncoded(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Wall-clock time, because expiry times are written to disk and compared again in a later run.
std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& i : items) out += (out.empty() ? "" : ",") + i;
    return out;
}

}  // namespace

// Empty when the body holds no error object. A field that is absent or of another type keeps its
// default, since get() would throw on a mismatch.
std::optional<GraphError> graphError(const nlohmann::json& body) {
    if (!body.is_object()) return std::nullopt;
    auto it = body.find("error");
    if (it == body.end() || !it->is_object()) return std::nullopt;
    GraphError e;
    if (auto c = it->find("code"); c != it->end() && c->is_number_integer()) e.code = c->get<int>();
    if (auto c = it->find("error_subcode"); c != it->end() && c->is_number_integer()) e.subcode = c->get<int>();
    if (auto c = it->find("type"); c != it->end() && c->is_string()) e.type = c->get<std::string>();
    return e;
}

DeviceLogin::DeviceLogin(std::function<DeviceLoginSettings()> settings, std::string folder)
    : settingsOf_(std::move(settings)), folder_(std::move(folder)) {}

DeviceLogin::~DeviceLogin() = default;

// An empty result means that nothing is kept on disk; callers test for it before touching the file
// system.
std::string DeviceLogin::tokenFile() const {
    return folder_.empty() ? std::string() : (std::filesystem::path(folder_) / kTokenFileName).string();
}

// The path must start with '/' and hold no query of its own, because the first parameter is joined
// with '?' and the later ones with '&': "/a" with k=1 and m=2 ends in "/a?k=1&m=2". Only values
// are encoded, so keys must be plain.
std::string DeviceLogin::url(const std::string& path,
                             const std::vector<std::pair<std::string, std::string>>& params) const {
    std::string u = settings_.graphHost;
    while (!u.empty() && u.back() == '/') u.pop_back();
    u += path;
    char sep = '?';
    for (const auto& [k, v] : params) {
        u += sep + k + "=" + percentEncoded(v);
        sep = '&';
    }
    return u;
}

void DeviceLogin::Init(std::function<void()> onInitComplete, std::function<void(bool)>) {
    loadToken();
    initialized_ = true;
    if (onInitComplete) onInitComplete();
    // The kept token already counts as a sign-in when the callback runs; this check may drop it
    // later. It comes after the callback, which may itself have logged out.
    if (!token_.accessToken.empty()) checkKeptToken();
}

// An expiresAt of 0 means no known end, so such a token stays valid until it is dropped.
bool DeviceLogin::IsLoggedIn() const {
    return !token_.accessToken.empty() && (token_.expiresAt == 0 || token_.expiresAt > unixNow());
}

std::string DeviceLogin::CurrentAccessToken() const { return IsLoggedIn() ? token_.accessToken : std::string(); }

void DeviceLogin::loadToken() {
    token_ = {};
    std::error_code ec;
    if (tokenFile().empty() || !std::filesystem::exists(tokenFile(), ec)) return;
    std::ifstream in(tokenFile());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, broken text parses to a discarded value, which is not an object
    // and so takes the same path as a file without a token.
    auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object() || !j.contains("access_token") || !j["access_token"].is_string()) {
        log::warning("Facebook: the kept sign-in is unreadable; it is dropped");
        std::filesystem::remove(tokenFile(), ec);
        return;
    }
    token_.accessToken = j["access_token"].get<std::string>();
    token_.name = j.value("name", "");
    token_.id = j.value("id", "");
    token_.expiresAt = j.value("expires_at", std::int64_t{0});
}

bool DeviceLogin::saveToken(const Token& t) const {
    if (folder_.empty()) return true;  // a run that keeps nothing on disk
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string file = tokenFile(), temp = file + ".tmp";
    const std::string text =
        nlohmann::json{{"access_token", t.accessToken}, {"name", t.name}, {"id", t.id}, {"expires_at", t.expiresAt}}
            .dump();
    // Created readable by the user only, and swapped in whole.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        log::error("Facebook: cannot keep the sign-in in the user data folder");
        return false;
    }
    ::fchmod(fd, 0600);
    // The data must be on disk before the rename gives it the real name, otherwise a crash could
    // leave an empty or partial token file. A short write counts as a failure.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    // close() stands first so that the descriptor is released even when the write has failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        log::error("Facebook: cannot keep the sign-in in the user data folder");
        return false;
    }
    return true;
}

void DeviceLogin::LogOut() {
    token_ = {};
    if (tokenFile().empty()) return;
    std::error_code ec;
    // Removing a file that does not exist sets no error, so logging out twice logs nothing.
    std::filesystem::remove(tokenFile(), ec);
    if (ec) log::error("Facebook: the kept sign-in cannot be removed ({})", ec.message());
}

// A token revoked since the last run is dropped; one that cannot be checked now is kept.
void DeviceLogin::checkKeptToken() {
    settings_ = settingsOf_ ? settingsOf_() : DeviceLoginSettings{};
    // Only the host is needed here, not the full app configuration: the request carries the user's
    // own token.
    HttpClient* http = settings_.graphHost.empty() ? nullptr : httpService();
    if (!http) return;
    const std::string token = token_.accessToken;
    http->get(url("/v2.3/me", {{"fields", "name"}, {"access_token", token}}), {},
              [this, token](const HttpResponse& r) {
                  auto e = r.json() ? graphError(*r.json()) : std::nullopt;
                  // The comparison protects a newer sign-in: if another token has replaced the
                  // checked one before the reply arrives, the refusal does not concern it.
                  if (e && e->code == kBadToken && token_.accessToken == token) {
                      log::info("Facebook: the kept sign-in is no longer valid; it is dropped");
                      LogOut();
                  }
              },
              {std::chrono::milliseconds(0), LifeToken(alive_)});
}

void DeviceLogin::GraphRequest(const std::string& path, GraphResult done) {
    if (!done) return;
    // url() reads settings_, which is still empty if neither a check of a kept token nor a login
    // has filled it.
    if (settings_.graphHost.empty()) settings_ = settingsOf_ ? settingsOf_() : DeviceLoginSettings{};
    const std::string token = IsLoggedIn() ? token_.accessToken : std::string();
    HttpClient* http = settings_.graphHost.empty() || token.empty() ? nullptr : httpService();
    if (!http) {
        // This answer comes before GraphRequest returns, so callers must be ready for their
        // callback to run inside the call.
        done(token.empty() ? "Not signed in with Facebook" : "Facebook cannot be reached", nlohmann::json::object());
        return;
    }
    http->get(url("/v2.3" + path, {{"fields", "id,name"}, {"access_token", token}}), {},
              [done](const HttpResponse& r) {
                  const auto j = r.json();
                  // An error object in the body counts as a failure even when the HTTP status is a
                  // success.
                  if (r.ok() && j && j->is_object() && !graphError(*j)) {
                      done("", *j);
                      return;
                  }
                  done(r.status == 0 ? "Facebook cannot be reached" : "The Graph request failed (" + std::to_string(r.status) + ")",
                       nlohmann::json::object());
              },
              {std::chrono::milliseconds(0), LifeToken(alive_)});
}

void DeviceLogin::LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                           std::function<void(const LoginResult&)> onResult) {
    // Must come before onResult_ is replaced: finish() hands the cancelled result to whichever
    // callback is stored, which here has to be the earlier login's.
    if (phase_ != Phase::Idle) CancelLogin();
    onResult_ = std::move(onResult);
    settings_ = settingsOf_ ? settingsOf_() : DeviceLoginSettings{};
    HttpClient* http = settings_.configured() ? httpService() : nullptr;
    if (!http) {
        log::info("Facebook sign-in is not available: no Facebook app is configured");
        finish({false, kUnavailable, ""});
        return;
    }
    phase_ = Phase::AskingCode;
    // The reply carries this number and is ignored once attempt_ has moved on, as after a cancel
    // or a second login.
    const std::uint64_t attempt = ++attempt_;
    http->postJson(url("/v2.6/device/login", {{"access_token", settings_.appId + "|" + settings_.clientToken},
                                              {"scope", joined(permissions)}}),
                   "{}", {},
                   [this, attempt](const HttpResponse& r) {
                       if (attempt == attempt_) onCode(r);
                   },
                   {std::chrono::milliseconds(0), LifeToken(alive_)});
}

void DeviceLogin::onCode(const HttpResponse& r) {
    auto j = r.json();
    // The -1 for a missing or non-numeric field makes an absent expires_in fail the test below,
    // and an absent interval fall back to 5 seconds.
    auto number = [&](const char* k) {
        return j && j->is_object() && j->contains(k) && (*j)[k].is_number() ? (*j)[k].get<double>() : -1.0;
    };
    auto text = [&](const char* k) {
        return j && j->is_object() && j->contains(k) && (*j)[k].is_string() ? (*j)[k].get<std::string>()
                                                                              : std::string();
    };
    const double expiresIn = number("expires_in"), interval = number("interval");
    LoginPrompt prompt{text("user_code"), text("verification_uri")};
    // The code used for polling, distinct from the user code that the person types.
    code_ = text("code");
    if (!r.ok() || code_.empty() || prompt.UserCode.empty() || prompt.VerificationUri.empty() || expiresIn <= 0) {
        auto e = j ? graphError(*j) : std::nullopt;
        if (e) log::warning("Facebook: the device login was refused (error {})", e->code);
        else log::warning("Facebook: no device login code (HTTP {})", r.status);
        finish({false, e ? kUnavailable : kUnreachable, ""});
        return;
    }
    prompt_ = std::move(prompt);
    interval_ = std::chrono::duration<double>(interval > 0 ? interval : 5);
    const auto t = Clock::now();
    // With expires_in 420 and interval 5, the first poll is due 5 seconds from now and the login
    // ends after 420.
    deadline_ = t + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(expiresIn));
    nextPoll_ = t + std::chrono::duration_cast<Clock::duration>(interval_);
    phase_ = Phase::Polling;
    log::info("Facebook: waiting for the code to be entered (for {:.3g} s)", expiresIn);
}

// Acts only while polling: once a token has arrived the phase is AskingMe, and the code's deadline
// no longer applies.
void DeviceLogin::tick() {
    if (phase_ != Phase::Polling) return;
    const auto t = Clock::now();
    // A cancel on Facebook's page reads as expiry: the deadline ends the login whatever the
    // replies say.
    if (t >= deadline_) {
        log::info("Facebook: the code has expired");
        finish({false, kExpiredText, ""});
        return;
    }
    // One poll at a time, so a reply slower than the interval does not let requests pile up.
    if (!inFlight_ && t >= nextPoll_) poll();
}

void DeviceLogin::poll() {
    HttpClient* http = httpService();
    if (!http) {
        finish({false, kUnreachable, ""});
        return;
    }
    inFlight_ = true;
    const std::uint64_t attempt = attempt_;
    http->postJson(url("/v2.6/device/login_status",
                       {{"access_token", settings_.appId + "|" + settings_.clientToken}, {"code", code_}}),
                   "{}", {},
                   [this, attempt](const HttpResponse& r) {
                       // Returns before clearing inFlight_, since the flag may by now belong to a
                       // newer attempt's poll.
                       if (attempt != attempt_) return;
                       inFlight_ = false;
                       onStatus(r);
                   },
                   {std::chrono::milliseconds(0), LifeToken(alive_)});
}

void DeviceLogin::onStatus(const HttpResponse& r) {
    auto j = r.json();
    // The wait is counted from the reply, not from when the request was sent.
    const auto again = [this] {
        nextPoll_ = Clock::now() + std::chrono::duration_cast<Clock::duration>(interval_);
    };
    if (r.ok() && j && j->is_object() && j->contains("access_token") && (*j)["access_token"].is_string()) {
        const std::string token = (*j)["access_token"].get<std::string>();
        // A missing lifetime becomes 0, which onMe() stores as a token without a known end.
        const std::int64_t expiresIn =
            j->contains("expires_in") && (*j)["expires_in"].is_number() ? (*j)["expires_in"].get<std::int64_t>() : 0;
        // Leaving Polling stops tick() from sending further polls for a code that has been used.
        phase_ = Phase::AskingMe;
        prompt_.reset();
        code_.clear();
        HttpClient* http = httpService();
        if (!http) {
            finish({false, kUnreachable, ""});
            return;
        }
        const std::uint64_t attempt = attempt_;
        http->get(url("/v2.3/me", {{"fields", "name"}, {"access_token", token}}), {},
                  [this, attempt, token, expiresIn](const HttpResponse& me) {
                      if (attempt == attempt_) onMe(me, token, expiresIn);
                  },
                  {std::chrono::milliseconds(0), LifeToken(alive_)});
        return;
    }
    auto e = j ? graphError(*j) : std::nullopt;
    if (e && e->subcode == kPending) return again();
    if (e && e->subcode == kSlowDown) {
        // Starting from 5 seconds, repeated requests to slow down give 10, 20, 40 and then 60,
        // where the cap replaces 80.
        interval_ = std::min(std::chrono::duration<double>(interval_.count() * kSlowDownFactor),
                             std::chrono::duration<double>(kLongestInterval));
        log::info("Facebook: asked to poll more slowly; now every {:.3g} s", interval_.count());
        return again();
    }
    if (e && e->subcode == kExpired) {
        log::info("Facebook: the code has expired");
        finish({false, kExpiredText, ""});
        return;
    }
    // No answer or a server fault: keep trying until the code runs out.
    if (!e || r.status == 0 || r.status >= 500) return again();
    // Reached only with an error object, a status from 1 to 499 and none of the three subcodes
    // above, so trying again is not expected to help.
    log::warning("Facebook: the device login failed (error {})", e->code);
    finish({false, kNotConfirmed, ""});
}

// The new token is stored only after /me has returned an id; a failure here leaves the token held
// before the login unchanged.
void DeviceLogin::onMe(const HttpResponse& r, const std::string& accessToken, std::int64_t expiresIn) {
    auto j = r.json();
    if (!r.ok() || !j || !j->is_object() || !j->contains("id")) {
        auto e = j ? graphError(*j) : std::nullopt;
        log::warning("Facebook: /me refused the new token ({})", e ? std::to_string(e->code) : "no reply");
        finish({false, kNotConfirmed, ""});
        return;
    }
    Token t;
    t.accessToken = accessToken;
    t.name = j->value("name", "");
    // A numeric id is turned into its digits, so 42 is kept as "42".
    t.id = (*j)["id"].is_string() ? (*j)["id"].get<std::string>() : (*j)["id"].dump();
    // The lifetime becomes a point in time: 3600 received at 1000 gives 4600.
    t.expiresAt = expiresIn > 0 ? unixNow() + expiresIn : 0;
    token_ = t;
    // A failed save logs its own error and does not undo the sign-in, which still holds for this
    // run.
    saveToken(t);
    log::info("Facebook: signed in");
    finish({false, "", accessToken});
}

void DeviceLogin::CancelLogin() {
    if (phase_ == Phase::Idle) return;
    log::info("Facebook: the login was cancelled");
    finish({true, "", ""});
}

// All state is reset before the callback runs, because the callback may start another login at
// once. Taking the callback out of onResult_ first means it runs once only, and that a new one
// stored during the call is not lost.
void DeviceLogin::finish(LoginResult result) {
    phase_ = Phase::Idle;
    prompt_.reset();
    code_.clear();
    inFlight_ = false;
    ++attempt_;
    auto done = std::exchange(onResult_, nullptr);
    if (done) done(result);
}

void installDeviceLogin(Engine& engine, std::function<DeviceLoginSettings()> settings, std::string folder) {
    setSdk(std::make_unique<DeviceLogin>(std::move(settings), std::move(folder)));
    // The hook looks up the service each frame instead of holding a pointer, because setSdk()
    // destroys the one it replaces. With another implementation installed the cast gives null and
    // the hook does nothing.
    engine.addHook(FramePhase::BeginFrame, [] {
        if (auto* d = dynamic_cast<DeviceLogin*>(&sdk())) d->tick();
    });
}

}  // namespace zb::facebook
