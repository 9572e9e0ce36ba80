// SpecialItems: starts and ends the power-up modes — the Messiah mode with its blinking end,
// and the creation of the Hand of God and the Angel of Books.
#pragma once

#include "level/hero_links.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"
#include "platform/routine.hpp"

namespace zb {

class SpriteRenderer;

class SpecialItems : public HeroPowerModes {
  public:
    static inline Ref<SpecialItems> Instance;

    Prefab BlueExplode;  // "PrefabEffects/MessiahEffect"
    Ref<Object> PlayerObject;
    Prefab HandOfGod;     // "Collect/HandOfGod"
    Prefab AngelOfBooks;  // "Collect/AngelOfBooks"
    // The donkey's renderers that blink; found when the hero controller starts.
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
    // Length of the Messiah mode: the scene's in a story level; in the endless mode a ride
    // that begins takes the store's length for the bought duration.
    float messiahEndDistance = 0;
    bool toggleBlink = false;
    bool continueBlink = true;
    bool playerIsSlideCollectedMessiah = false;

    bool inMessiahMode() const override { return MessiahMode; }
    bool messiahAwaitsSlideEnd() const override { return playerIsSlideCollectedMessiah; }
    float messiahStart() const override { return messiahStartDistance; }
    float messiahLength() const override { return messiahEndDistance; }
    void BeginMessiahMode() override;
    void BeginPlayerMode() override;  // the end of the Messiah mode
    void BeginHandOfGod();
    void BeginAngelOfBooks();
    void StartMessiahBlinkLoop() override;
    void findBlinkRenderers() override;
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
