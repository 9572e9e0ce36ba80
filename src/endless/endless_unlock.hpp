// The windows that open the endless mode: the one-time offer (AskEndlessMode), the purchase for
// books (BuyEndlessMode), the announcement after a tap-to-fly level (OpenEndlessModeFromLevel)
// and the lock panel's way back (BuyEndlessNavigation). Each sits on its drop-down window.
#pragma once

#include <string>

#include "platform/object.hpp"

namespace zb {

class TextMesh;

class AskEndlessMode : public Component {
  public:
    std::string askText;
    bool toggle = false;

    void ShowWindow();
    void CloseWindow();
    void Buy() {}  // the accept button's binding is scene data

    void onFirstFrame() override;
};

class BuyEndlessMode : public Component {
  public:
    std::string openText;
    Ref<TextMesh> windowText;  // "BuyEndlessMode/Text"
    bool canBuy = false;
    bool toggle = false;

    void ShowWindow();
    void Buy();
    void CloseWindow();

    void onFirstFrame() override;
};

class OpenEndlessModeFromLevel : public Component {
  public:
    bool toggle = false;

    void ShowWindow();
    void CloseWindow();
};

class BuyEndlessNavigation : public Component {
  public:
    bool toggle = false;

    void CloseWindow();
    void GoToMainScreen();
};

}  // namespace zb
