/*
 * Plays the game's sound effects. onCreate publishes the instance, onFirstFrame loads the clips,
 * and the PlayAudio methods then hand a clip and a volume scale to play(), which checks the sound
 * switch and the clip before anything is started. The switch belongs to the settings object and is
 * read again on each request, so a change applies from the next effect on, with nothing to update
 * here.
 */
#include "data/sound.hpp"

#include "data/game_settings.hpp"
#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

namespace {

// Without a settings object (a level started on its own) the switch reads as on.
bool soundOn() {
    // The null test has to come first, as it keeps Music() from being called through an empty
    // Instance.
    return !GameSettings::Instance || GameSettings::Instance->Music();
}

}  // namespace

// The latest Sound created takes over Instance without looking for an earlier one, unlike
// GameSettings, which keeps its first.
void Sound::onCreate() {
    Instance = this;
}

void Sound::onFirstFrame() {
    Book = LoadAudioClip("Sound/Book");
    Torah = LoadAudioClip("Sound/Torah");
    // Field and file names differ here, as they do for GoButton (Click) and BuyWithBooks
    // (BuyStore), so go by the path when replacing a sound file.
    Hala = LoadAudioClip("Sound/Kosher");
    Punch = LoadAudioClip("Sound/Punch");
    Goim = LoadAudioClip("Sound/Goim");
    Drek = LoadAudioClip("Sound/Drek");
    Gevalt = LoadAudioClip("Sound/Gevalt");
    Sheigez = LoadAudioClip("Sound/Sheigez");
    Haloshes = LoadAudioClip("Sound/Haloshes");
    Kruv = LoadAudioClip("Sound/Kruv");
    Slide = LoadAudioClip("Sound/Slide");
    GoButton = LoadAudioClip("Sound/Click");
    Land = LoadAudioClip("Sound/Land");
    Break = LoadAudioClip("Sound/Break");
    PopUp = LoadAudioClip("Sound/Popup");
    Pig = LoadAudioClip("Sound/Pig");
    TimeMachine = LoadAudioClip("Sound/TimeMachine");
    MessiahMode = LoadAudioClip("Sound/MessiahMode");
    Stumble = LoadAudioClip("Sound/Stumble");
    OyVey = LoadAudioClip("Sound/OyVey");
    MazalTov = LoadAudioClip("Sound/MazalTov");
    HandOfGod = LoadAudioClip("Sound/HandOfGod");
    AngelOfBooks = LoadAudioClip("Sound/AngelOfBooks");
    DeadLevel = LoadAudioClip("Sound/DeadLevel");
    EndLevel = LoadAudioClip("Sound/EndLevel");
    PunchToFloor = LoadAudioClip("Sound/PunchToFloor");
    Bomb = LoadAudioClip("Sound/Bomb");
    HighScore = LoadAudioClip("Sound/HighScore");
    BuyWithBooks = LoadAudioClip("Sound/BuyStore");
}

// A request is dropped silently when the switch is off or the clip is null, so the callers below
// need no checks of their own.
void Sound::play(const AudioClipPtr& clip, float volumeScale) {
    if (!soundOn() || !clip) return;
    // An AudioSource component is preferred and the audio service is the fallback; with neither,
    // the effect is skipped without an error.
    if (auto* source = component<AudioSource>()) {
        source->playOnce(clip, volumeScale);
    } else if (Audio* audio = audioService()) {
        audio->playOneShot(clip, volumeScale);
    }
}

void Sound::PlayAudioBook() {
    play(Book, 1);
}
void Sound::PlayAudioTorah() {
    // Most effects pass a scale of 1; this one, Hala, PunchToFloor and Bomb ask for 2, and
    // HighScore for 3.
    play(Torah, 2);
}
void Sound::PlayAudioHala() {
    play(Hala, 2);
}
void Sound::PlayAudioPunch() {
    play(Punch, 1);
}
void Sound::PlayAudioHaloshes() {
    play(Haloshes, 1);
}
void Sound::PlayAudioKruv() {
    play(Kruv, 1);
}
void Sound::PlayAudioSlide() {
    play(Slide, 1);
}
void Sound::PlayAudioClick() {
    play(GoButton, 1);
}
void Sound::PlayAudioLand() {
    play(Land, 1);
}
void Sound::PlayAudioBreak() {
    play(Break, 1);
}
void Sound::PlayAudioPopUp() {
    play(PopUp, 1);
}
void Sound::PlayAudioPig() {
    play(Pig, 1);
}
void Sound::PlayAudioTimeMachine() {
    play(TimeMachine, 1);
}
void Sound::PlayAudioMessiahMode() {
    play(MessiahMode, 1);
}
void Sound::PlayAudioStumble() {
    play(Stumble, 1);
}
void Sound::PlayAudioOyVey() {
    play(OyVey, 1);
}
void Sound::PlayAudioMazalTov() {
    play(MazalTov, 1);
}
void Sound::PlayAudioHandOfGod() {
    play(HandOfGod, 1);
}
void Sound::PlayAudioAngelOfBooks() {
    play(AngelOfBooks, 1);
}
void Sound::PlayAudioDeadLevel() {
    play(DeadLevel, 1);
}
void Sound::PlayAudioEndLevel() {
    play(EndLevel, 1);
}
void Sound::PlayAudioPunchToFloor() {
    play(PunchToFloor, 2);
}
void Sound::PlayAudioBomb() {
    play(Bomb, 2);
}
void Sound::PlayAudioHighScore() {
    play(HighScore, 3);
}
void Sound::PlayAudioBuyWithBooks() {
    play(BuyWithBooks, 1);
}

// Starts the punch and, without waiting for it, one of four further clips picked at random.
void Sound::PlayAudioGoim() {
    // play() would refuse anyway, but leaving here also means that no random number is drawn while
    // the sound is off.
    if (!soundOn()) return;
    play(Punch, 1);
    float r = random().value();
    // Each bound belongs to the lower quarter: 0.25 gives Goim, 0.3 Drek, 0.6 Gevalt and 0.9
    // Sheigez.
    if (r <= 0.25f) {
        play(Goim, 1);
    } else if (r <= 0.5f) {
        play(Drek, 1);
    } else if (r <= 0.75f) {
        play(Gevalt, 1);
    } else {
        play(Sheigez, 1);
    }
}

// Registers the PlayAudio methods as messages under string names. The strings are separate from
// the C++ names, so renaming a method leaves its message name as it was, and a new effect needs an
// entry here before it can be reached as a message.
ZB_COMPONENT(Sound, f.message("PlayAudioBook", &Sound::PlayAudioBook)
                        .message("PlayAudioTorah", &Sound::PlayAudioTorah)
                        .message("PlayAudioHala", &Sound::PlayAudioHala)
                        .message("PlayAudioPunch", &Sound::PlayAudioPunch)
                        .message("PlayAudioHaloshes", &Sound::PlayAudioHaloshes)
                        .message("PlayAudioKruv", &Sound::PlayAudioKruv)
                        .message("PlayAudioSlide", &Sound::PlayAudioSlide)
                        .message("PlayAudioClick", &Sound::PlayAudioClick)
                        .message("PlayAudioLand", &Sound::PlayAudioLand)
                        .message("PlayAudioBreak", &Sound::PlayAudioBreak)
                        .message("PlayAudioPopUp", &Sound::PlayAudioPopUp)
                        .message("PlayAudioPig", &Sound::PlayAudioPig)
                        .message("PlayAudioTimeMachine", &Sound::PlayAudioTimeMachine)
                        .message("PlayAudioMessiahMode", &Sound::PlayAudioMessiahMode)
                        .message("PlayAudioStumble", &Sound::PlayAudioStumble)
                        .message("PlayAudioOyVey", &Sound::PlayAudioOyVey)
                        .message("PlayAudioMazalTov", &Sound::PlayAudioMazalTov)
                        .message("PlayAudioHandOfGod", &Sound::PlayAudioHandOfGod)
                        .message("PlayAudioAngelOfBooks", &Sound::PlayAudioAngelOfBooks)
                        .message("PlayAudioDeadLevel", &Sound::PlayAudioDeadLevel)
                        .message("PlayAudioEndLevel", &Sound::PlayAudioEndLevel)
                        .message("PlayAudioPunchToFloor", &Sound::PlayAudioPunchToFloor)
                        .message("PlayAudioBomb", &Sound::PlayAudioBomb)
                        .message("PlayAudioHighScore", &Sound::PlayAudioHighScore)
                        .message("PlayAudioBuyWithBooks", &Sound::PlayAudioBuyWithBooks)
                        .message("PlayAudioGoim", &Sound::PlayAudioGoim))

}  // namespace zb
