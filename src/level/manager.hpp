// Manager: runs the frame around one level — leave and restart keys, the count-down, the death
// menu and the end menu with the unlock key, the top-score mark and the stars.
#pragma once

#include "platform/engine.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/routine.hpp"

namespace zb {

class ScreenImage;
class TextMesh;
class Animator;

class Manager : public Component {
  public:
    static inline Ref<Manager> Instance;

    bool endless = false;
    Ref<ScreenImage> PauseButton;
    Ref<Object> PauseButtonObj;
    Ref<ScreenImage> RestartButton;
    Ref<Object> RestartButtonObj;
    Ref<Object> MenuDead;  // "MenuDead", or "MenuEndless" in the endless scene
    Ref<Object> EndScore;
    Ref<TextMesh> EndScoreNum;
    Ref<Object> EndBooksCount;
    Ref<TextMesh> EndBooksCountNum;
    Ref<Object> EndHalasCount;
    Ref<TextMesh> EndHalasCountNum;
    Ref<Animator> EndRabbi;
    Ref<Animator> EndRabbiDead;
    Ref<Object> MenuEnd;
    Ref<Object> mission1, mission2, mission3;
    int CurrentLevel = 0;
    Ref<TextMesh> EndlessMenuScore;
    Ref<TextMesh> EndlessMenuDistance;
    Ref<TextMesh> EndlessMenuBooks;
    Ref<TextMesh> EndlessHiScore;
    Ref<Object> CountDown;
    Ref<TextMesh> CountDownText;
    int countDownNum = 3;
    Prefab PauseMenu;
    Ref<Object> PauseMenuInstance;

    // The death menu: hides the on-screen controls and starts the death routine.
    virtual void StartMenuDead();
    // The end of a story level: unlock key, top-score mark, then the end routines.
    virtual void StartMenuEnd();
    void StopMenuDead();
    void StopMenuEnd();
    // One step of the 3-2-1 count-down that clears the hero controller's pause.
    void StartCountDown();
    void RestartLevel();

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

    static constexpr const char* kPauseMenuPath = "Prefabs/Vozev/Gui/PauseMenu";

  protected:
    Routine MenuDeadRoutine();
    // Between the level-end sound and the end menu.
    virtual void beforeEndMenu() {}
    // A variant that keeps its own pause: no pause menu and the hero's pause left alone.
    bool ownPause_ = false;
    // The end of the level tells the on-screen controls to hide.
    bool hidesControls_ = true;
    // The endless death menu commits the best-result text.
    bool endlessHiScoreText_ = true;

  private:
    Routine MenuEndRoutine1();
    Routine MenuEndRoutine2();
    Routine CountDownRoutine();
    void hideControls();
};

}  // namespace zb
