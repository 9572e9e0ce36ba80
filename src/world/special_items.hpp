// SpecialItems: starts and ends the power-up modes — the Messiah mode with its blinking end,
// and the creation of the Hand of God and the Angel of Books.
#pragma once

#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/routine.hpp"

namespace zb {

class SpriteRenderer;

class SpecialItems : public Component {
  public:
    static inline Ref<SpecialItems> Instance;

    // Blinking starts this many units before the end of the Messiah mode.
    static constexpr float kBlinkLead = 700;

    Prefab BlueExplode;  // "PrefabEffects/MessiahEffect"
    Ref<Object> PlayerObject;
    Prefab HandOfGod;     // "Collect/HandOfGod"
    Prefab AngelOfBooks;  // "Collect/AngelOfBooks"
    // The donkey's renderers that blink; the hero controller fills them at level start.
    Ref<SpriteRenderer> MessiahBlinkBody;
    Ref<SpriteRenderer> MessiahBlinkHipFront1_1;
    Ref<SpriteRenderer> MessiahBlinkHipFront1_2;
    Ref<SpriteRenderer> MessiahBlinkHipFront1_3;
    Ref<SpriteRenderer> MessiahBlinkHipFront1_4;
    Ref<SpriteRenderer> MessiahBlinkHipBack2_1;
    Ref<SpriteRenderer> MessiahBlinkHipBack2_2;
    Ref<SpriteRenderer> MessiahBlinkHipBack2_3;
    Ref<SpriteRenderer> MessiahBlinkHipBack2_4;
    Ref<SpriteRenderer> MessiahBlinkBodyNeck;
    Ref<SpriteRenderer> MessiahBlinkBodyHead;
    bool MessiahMode = false;
    float OriginalRegularTimeScale = 1;
    float OriginalNewTimeScale = 1.5f;
    float messiahStartDistance = 0;
    float messiahEndDistance = 0;  // length of the Messiah mode, set in the scene
    bool toggleBlink = false;
    bool continueBlink = true;
    bool playerIsSlideCollectedMessiah = false;

    void BeginMessiahMode();
    void BeginPlayerMode();  // the end of the Messiah mode
    void BeginHandOfGod();
    void BeginAngelOfBooks();
    void StartMessiahBlinkLoop();
    void MessiahStartBlink();
    void MessiahStopBlink();

    void onCreate() override;
    void onFirstFrame() override;

  private:
    Routine blinkAgain();
    void colourBlink(Color c);
    Vec3 playerPosition() const;
};

}  // namespace zb
