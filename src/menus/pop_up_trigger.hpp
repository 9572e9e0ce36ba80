// PopUpTrigger: a zone of a level where the rabbi stops the hero to explain a move or a danger.
// The pop-up "PopUp" + PopUpNum drops in, the HUD steps aside, and after its first second any
// tap, click or the space key sends the hero on his way.
#pragma once

#include <string>
#include <utility>  // routine.hpp uses std::exchange

#include "input/player_trigger.hpp"
#include "platform/math.hpp"
#include "platform/routine.hpp"

namespace zb {

class PopUpTrigger : public PlayerTrigger {
  public:
    static constexpr float kWindowOpenY = 300;  // the window's resting height on the HUD
    static constexpr float kRabbiOpenX = 900;   // the rabbi steps in beside it
    static constexpr float kDropTime = 1;
    static constexpr float kRabbiDelay = 0.8f;

    std::string PopUpNum;  // set per zone: the pop-up "PopUp1" has PopUpNum "1"
    Ref<Object> PopUp;
    Ref<Object> MyGUI;
    Ref<Object> PowerBar;
    Ref<Object> Score;
    Ref<Object> Books;
    Ref<Object> Halas;
    Ref<Object> Rabbi;   // "PopUp<n>/Rabbi"
    Ref<Object> Window;  // "PopUp<n>/Window"
    bool ShowMe = false;
    bool canClose = false;
    float wait = 1;  // seconds before a tap may close the pop-up

    void onCreate() override;
    void onFrame() override;

  protected:
    void PlayerEntered() override;

  private:
    void Show();
    void Close();
    Routine AllowClose();
    void setHud(bool shown);

    // Where the window and the rabbi wait off screen, so that each showing drops in afresh.
    Vec3 windowRest_;
    Vec3 rabbiRest_;
};

}  // namespace zb
