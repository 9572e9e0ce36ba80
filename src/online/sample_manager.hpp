// SampleManager: the leaderboard screen — the name pop-up on the first visit, its own sign-in,
// posting the best endless result, and paging through the three boards.
#pragma once

#include <array>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/object.hpp"
#include "platform/playfab_client.hpp"
#include "platform/routine.hpp"

namespace zb {

class Button;
class InputField;
class Label;

class SampleManager : public Component {
  public:
    struct Board {
        std::string statistic, title, valueName;
    };
    Ref<InputField> uniqueUserName;
    Ref<Object> NamePopUpMenu;
    std::string DisplayName;
    int currentLeaderboard = 0;
    const std::array<Board, 3> leaderboards{{{"best_time", "Best Time", "High Score"},
                                             {"high_score", "High Scores", "Points"},
                                             {"total_score", "Total Scores", "Total Points"}}};
    // The screen's buttons.
    Ref<Button> NameButton, NextButton, PrevButton, PostButton, TournamentButton;
    // What the screen says over the boards when it has none to show, and the way to the
    // sign-in screen it offers when the player is not signed in.
    Ref<Object> NoticePanel, SignInOffer;
    Ref<Label> NoticeText;
    Ref<Button> SignInButton;
    // The waits before posting after a sign-in, between a post and the reload, and between sending
    // a name and closing the pop-up.
    float postDelay = 5, refreshDelay = 2, nameDelay = 5;

    void onFirstFrame() override;

    void NewNameInserted();
    // Redraws the current board from the stored rows, without a new load.
    void GoToLeaderboards();
    void NextLeaderboard();
    void PrevLeaderboard();
    void LoadLevel();
    void PostBestTime();
    void PostHighScore();
    void PostNewScore();
    void RefreshLeaderboards();
    // Also redraws the friends' and around-the-player lists, so the three stay on the same
    // statistic.
    void ShowLeaderboard(int index);

  private:
    void OnLoginSuccess(const playfab::LoginResult& result);
    void OnLoginFailed(const playfab::PlayFabError& error);
    void OnGotLeaderboards();
    void OnGotLeaderboardsFailed();
    void GetFacebookName();
    void ShowPlayerBoards();
    void ShowNamePopUp(bool on);
    // Over the boards: why there are none, with the sign-in button when signing in would help.
    void ShowNotice(const std::string& text, bool offerSignIn);
    void ShowSignedOut(const std::string& why);
    Routine PostScores();
    Routine PostAndRefresh();
    Routine NameInserted();
};

}  // namespace zb
