/*
 * Runs the leaderboard screen: wires the buttons on the first frame, asks for a name or goes
 * straight to the boards, and signs in through PlayfabManager when needed. Loaded rows stay in
 * PlayfabManager's static maps, where the ScoreList components read them, so this code only starts
 * loads and tells the lists which board to draw. The shared state is currentLeaderboard, which
 * paging changes and redraws read. Posts are followed by a timed wait and a reload, because
 * UpdateStatistic has no completion callback. A failed sign-in or load ends in the notice panel,
 * which a successful load hides again.
 */
#include "online/sample_manager.hpp"

#include <algorithm>

#include "online/play_fab_auth_service.hpp"
#include "online/playfab_manager.hpp"
#include "online/score_list.hpp"
#include "platform/engine.hpp"
#include "platform/facebook.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"
#include "platform/widgets.hpp"

namespace zb {

namespace {
// Non-zero skips the name pop-up; a missing key reads as 0 and so counts as a first visit.
constexpr const char* kNamePickedKey = "PlayerNamePicked";
// Read with 0 as the default, so a player with no stored result posts 0.
constexpr const char* kBestEndlessKey = "EndlessRunnerTotalScore";
}  // namespace

// Takes one of two paths. With a name already picked, the boards load at once or right after
// signing in. Otherwise the pop-up opens and sign-in goes through OnLoginSuccess, which also
// suggests a name and posts scores. A player who is signed in but has picked no name gets just the
// suggestion here; the boards load once the name is entered or the post button is pressed.
void SampleManager::onFirstFrame() {
    // An unset button is skipped, so a scene may leave some out. `op` is captured by value because
    // it is gone by the time of a click.
    auto bind = [this](Ref<Button>& button, void (SampleManager::*op)()) {
        if (button) button->onClick.AddListener(*this, [this, op] { (this->*op)(); });
    };
    bind(NameButton, &SampleManager::NewNameInserted);
    bind(NextButton, &SampleManager::NextLeaderboard);
    bind(PrevButton, &SampleManager::PrevLeaderboard);
    bind(TournamentButton, &SampleManager::LoadLevel);
    if (PostButton) PostButton->onClick.AddListener(*this, [this] { startRoutine(PostAndRefresh()); });
    if (SignInButton) SignInButton->onClick.AddListener(*this, [this] { engine().queueScene("DemoScene2"); });
    // Must come before the signed-out check below, which may show the panel again at once.
    if (NoticePanel) NoticePanel->setLive(false);

    // With no sign-in method stored, the screen's own sign-in does nothing: say so at once
    // rather than wait for an answer that never comes.
    const bool noWayIn = !PlayfabManager::IsLoggedIn() &&
                         PlayFabAuthService::Instance().AuthType() == Authtypes::None;
    // This also hides the name pop-up, so the later ShowNamePopUp call gets !noWayIn; passing true
    // there would open it again along with the notice.
    if (noWayIn) ShowSignedOut("You are not signed in.");

    if (prefs().readInt(kNamePickedKey, 0) != 0) {
        ShowNamePopUp(false);
        if (PlayfabManager::IsLoggedIn()) {
            RefreshLeaderboards();
        } else {
            // The actions stay subscribed for as long as this component lives, so a later sign-in
            // event on this screen reloads the boards again.
            PlayfabManager::Login(
                *this, [this](const playfab::LoginResult&) { RefreshLeaderboards(); },
                [this](const playfab::PlayFabError& e) {
                    log::error("{}", e.ErrorMessage);
                    ShowSignedOut("Signing in failed: " + e.ErrorMessage);
                });
        }
        // Leaving here keeps the first-visit path from opening the pop-up and subscribing a second
        // pair of sign-in actions.
        return;
    }
    // A name can be set only on a signed-in account.
    ShowNamePopUp(!noWayIn);
    if (PlayfabManager::IsLoggedIn()) {
        GetFacebookName();
    } else {
        PlayfabManager::Login(
            *this, [this](const playfab::LoginResult& r) { OnLoginSuccess(r); },
            [this](const playfab::PlayFabError& e) { OnLoginFailed(e); });
    }
}

void SampleManager::ShowNamePopUp(bool on) {
    if (NamePopUpMenu) NamePopUpMenu->setLive(on);
}

// The boards load twice on purpose of order: at once with the rows the service already has, then
// again at the end of PostScores with the posted value.
void SampleManager::OnLoginSuccess(const playfab::LoginResult&) {
    GetFacebookName();
    RefreshLeaderboards();
    startRoutine(PostScores());
}

void SampleManager::OnLoginFailed(const playfab::PlayFabError& error) {
    log::error("ERROR: Login Failed. Verify Title ID is set correctly.");
    log::error("{}", error.GenerateErrorReport());
    ShowSignedOut("Signing in failed: " + error.ErrorMessage);
}

// The text and the offer are set before the panel goes live, so it does not appear with the
// previous message. Each of the three parts may be unset.
void SampleManager::ShowNotice(const std::string& text, bool offerSignIn) {
    if (NoticeText) NoticeText->text = text;
    if (SignInOffer) SignInOffer->setLive(offerSignIn);
    if (NoticePanel) NoticePanel->setLive(true);
}

void SampleManager::ShowSignedOut(const std::string& why) {
    ShowNamePopUp(false);
    ShowNotice(why, true);
}

// The reply can come after the screen is gone, so the callback holds a Ref and tests it instead of
// capturing `this`. An error, or a reply without a string "name", leaves the input field as it
// was.
void SampleManager::GetFacebookName() {
    Ref<SampleManager> self(*this);
    facebook::sdk().GraphRequest("/me", [self](const std::string& error, const nlohmann::json& result) {
        if (!self || !error.empty() || !result.is_object()) return;
        auto name = result.find("name");
        if (name == result.end() || !name->is_string()) return;
        std::string suggestion = name->get<std::string>();
        // Only the space character is dropped: "Ann Lee" becomes "AnnLee". The result replaces
        // whatever the field holds at that moment.
        std::erase(suggestion, ' ');
        if (self->uniqueUserName) self->uniqueUserName->text = suggestion;
    });
}

// With the default delays the posts go out after 5 seconds and the reload follows 2 seconds later,
// 7 seconds after sign-in.
Routine SampleManager::PostScores() {
    co_await wait(postDelay);
    PostBestTime();
    PostHighScore();
    PostNewScore();
    co_await wait(refreshDelay);
    RefreshLeaderboards();
}

// Posts without the first delay of PostScores, then gives the service refreshDelay seconds to take
// the value in; reloading at once could still bring the old rows.
Routine SampleManager::PostAndRefresh() {
    PostNewScore();
    co_await wait(refreshDelay);
    RefreshLeaderboards();
}

void SampleManager::PostBestTime() { PlayfabManager::UpdateStatistic("best_time", prefs().readInt(kBestEndlessKey, 0)); }
void SampleManager::PostHighScore() { PlayfabManager::UpdateStatistic("best_time", prefs().readInt(kBestEndlessKey, 0)); }
void SampleManager::PostNewScore() { PlayfabManager::UpdateStatistic("best_time", prefs().readInt(kBestEndlessKey, 0)); }

void SampleManager::NewNameInserted() {
    // Without an input field the name is an empty string. It is stored before the sign-in check,
    // so DisplayName changes even when nothing is sent.
    DisplayName = uniqueUserName ? uniqueUserName->text : std::string();
    if (!PlayfabManager::IsLoggedIn()) {
        ShowSignedOut("Your name needs an account: you are not signed in.");
        return;
    }
    PlayfabManager::UpdateDisplayName(DisplayName);
    startRoutine(NameInserted());
}

// Whether or not the name was taken: a refused name asks again on the next visit.
Routine SampleManager::NameInserted() {
    // The pop-up stays up for this wait, which gives the name request time to finish before the
    // boards, whose rows carry display names, are read again.
    co_await wait(nameDelay);
    RefreshLeaderboards();
    ShowNamePopUp(false);
}

// Starts two independent loads. The first decides whether the notice is hidden or shown; the
// second just redraws the player's lists and reports no failure, as a failed board keeps its
// earlier rows.
void SampleManager::RefreshLeaderboards() {
    Ref<SampleManager> self(*this);
    // `self` is used without a test because the actions run only while the owner, this component,
    // lives.
    PlayfabManager::LoadLeaderboards(
        *this, [self] { self->OnGotLeaderboards(); }, [self] { self->OnGotLeaderboardsFailed(); });
    PlayfabManager::LoadPlayerBoards(*this, [self] { self->ShowPlayerBoards(); });
}

void SampleManager::OnGotLeaderboards() {
    if (NoticePanel) NoticePanel->setLive(false);
    // The index is read when the answer arrives, so paging during the load still draws the board
    // the player has moved to.
    ShowLeaderboard(currentLeaderboard);
}

// No list is redrawn here, so rows already on the screen stay under the notice.
void SampleManager::OnGotLeaderboardsFailed() {
    // Every board would read "empty", which the boards are not: they could not be read.
    if (PlayfabManager::IsLoggedIn())
        ShowNotice("The leaderboards could not be loaded: try again later.", false);
    else
        ShowSignedOut("You are not signed in.");
    log::error(
        "ERROR: Failed to retrieve Leaderboards. Verify configuration on PlayFab GameManager matches the "
        "supplied documentation.");
}

// Redraws from the rows already kept; it starts no load.
void SampleManager::GoToLeaderboards() { ShowLeaderboard(currentLeaderboard); }

// Wraps at the end: with three boards, index 2 gives (2 + 1) % 3 = 0.
void SampleManager::NextLeaderboard() {
    currentLeaderboard = (currentLeaderboard + 1) % static_cast<int>(leaderboards.size());
    ShowLeaderboard(currentLeaderboard);
}

// Adding n keeps the left side from going negative, since % keeps the sign in C++. From index 0
// this gives (0 - 1 + 3) % 3 = 2; without it the -1 would become a huge array index.
void SampleManager::PrevLeaderboard() {
    const int n = static_cast<int>(leaderboards.size());
    currentLeaderboard = (currentLeaderboard - 1 + n) % n;
    ShowLeaderboard(currentLeaderboard);
}

void SampleManager::LoadLevel() { engine().queueScene("TournamentScreen"); }

// The index is the button's own and not used: the board shown is the current one.
void SampleManager::ShowLeaderboard(int) {
    const Board& b = leaderboards[static_cast<std::size_t>(currentLeaderboard)];
    // The list is found by its object name on each call, so renaming it in the scene stops the
    // drawing without an error.
    if (Object* list = engine().find("Score List"))
        if (ScoreList* scores = list->component<ScoreList>()) scores->ShowLeaderboard(b.statistic, b.title, b.valueName);
    ShowPlayerBoards();
}

// The friends' and the around-the-player lists follow the board being paged.
void SampleManager::ShowPlayerBoards() {
    const Board& b = leaderboards[static_cast<std::size_t>(currentLeaderboard)];
    // Either list may be absent from the scene and is then skipped. What each one shows depends on
    // its own `source`; the same statistic is passed to both.
    for (const char* name : {"Friends List", "H24 List"})
        if (Object* list = engine().find(name))
            if (ScoreList* scores = list->component<ScoreList>()) scores->ShowLeaderboard(b.statistic, b.title, b.valueName);
}

// The board table, currentLeaderboard and DisplayName are not registered here; they start from the
// values in the class.
ZB_COMPONENT(SampleManager, f.field("uniqueUserName", &SampleManager::uniqueUserName)
                                .field("NamePopUpMenu", &SampleManager::NamePopUpMenu)
                                .field("NameButton", &SampleManager::NameButton)
                                .field("NextButton", &SampleManager::NextButton)
                                .field("PrevButton", &SampleManager::PrevButton)
                                .field("PostButton", &SampleManager::PostButton)
                                .field("TournamentButton", &SampleManager::TournamentButton)
                                .field("NoticePanel", &SampleManager::NoticePanel)
                                .field("NoticeText", &SampleManager::NoticeText)
                                .field("SignInOffer", &SampleManager::SignInOffer)
                                .field("SignInButton", &SampleManager::SignInButton)
                                .field("postDelay", &SampleManager::postDelay)
                                .field("refreshDelay", &SampleManager::refreshDelay)
                                .field("nameDelay", &SampleManager::nameDelay));

}  // namespace zb
