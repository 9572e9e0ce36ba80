// Sound: the scene's sound-effect player; each effect plays once, overlapping, when the sound
// switch is on.
#pragma once

#include "platform/audio.hpp"
#include "platform/object.hpp"

namespace zb {

class AudioSource;

class Sound : public Component {
  public:
    static inline Ref<Sound> Instance;

    // Clips, loaded from "Sound/..." when the scene starts.
    AudioClipPtr Book, Torah, Hala, Punch, Goim, Drek, Gevalt, Sheigez, Haloshes, Kruv, Slide,
        GoButton, Land, Break, PopUp, Pig, TimeMachine, MessiahMode, Stumble, OyVey, MazalTov,
        HandOfGod, AngelOfBooks, DeadLevel, EndLevel, PunchToFloor, Bomb, HighScore, BuyWithBooks;

    void PlayAudioBook();
    void PlayAudioTorah();
    void PlayAudioHala();
    void PlayAudioGoim();  // the punch plus one of four shouts
    void PlayAudioPunch();
    void PlayAudioHaloshes();
    void PlayAudioKruv();
    void PlayAudioSlide();
    void PlayAudioClick();
    void PlayAudioLand();
    void PlayAudioBreak();
    void PlayAudioPopUp();
    void PlayAudioPig();
    void PlayAudioTimeMachine();
    void PlayAudioMessiahMode();
    void PlayAudioStumble();
    void PlayAudioOyVey();
    void PlayAudioMazalTov();
    void PlayAudioHandOfGod();
    void PlayAudioAngelOfBooks();
    void PlayAudioDeadLevel();
    void PlayAudioEndLevel();
    void PlayAudioPunchToFloor();
    void PlayAudioBomb();
    void PlayAudioHighScore();
    void PlayAudioBuyWithBooks();

    void onCreate() override;
    void onFirstFrame() override;

  private:
    void play(const AudioClipPtr& clip, float volumeScale);
};

}  // namespace zb
