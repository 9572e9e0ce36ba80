/*
 * Keeps one settings object alive across scene loads; it holds the sound switch, the prefs record
 * behind it and the music players found on its own scene object. A change made through the setter
 * goes on to SaveSettings, which sets the master volume and rewrites the record, so flag, volume
 * and store stay in step. onCreate must have collected the players before a track can be started
 * by index.
 */
#include "data/game_settings.hpp"

#include <SDL_hints.h>

#include <cstring>

#include "platform/audio_source.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

namespace {

constexpr const char* kLandscape = "LandscapeLeft LandscapeRight";
constexpr int kAngelOfBooksTrack = 3;

}  // namespace

void GameSettings::Music(bool value) {
    _music = value;
    SaveSettings();
}

void GameSettings::SetJson() {
    defaultData = Record().set("Music", _music).dump();
}

void GameSettings::SaveSettings() {
    AudioListener::setVolume(Music() ? 1.0f : 0.0f);
    SetJson();
    settingsData = Record::parse(defaultData);
    prefs().writeString(kKey, settingsData.dump());
}

// An index outside the list or an empty entry is logged and gives null, so callers test the
// result.
AudioSource* GameSettings::player(int index) const {
    if (index < 0 || index >= static_cast<int>(aSources.size()) || !aSources[index]) {
        log::error("GameSettings: no music player {}", index);
        return nullptr;
    }
    return aSources[index].get();
}

bool GameSettings::MusicPlaying(int index) const {
    if (index < 0 || index >= static_cast<int>(aSources.size()) || !aSources[index]) return false;
    return aSources[index]->isPlaying();
}

void GameSettings::StartLevelAudio(int audioSourceNumber) {
    // The players are stopped even when the switch is off; only the start below depends on it.
    for (const auto& source : aSources)
        if (source) source->Stop();
    if (!Music()) return;
    if (AudioSource* p = player(audioSourceNumber)) p->Play();
}

void GameSettings::StopLevelAudio() {
    if (!Music()) return;
    for (const auto& source : aSources)
        if (source) source->Stop();
}

// Unlike StartLevelAudio, this stops no other player first, so its track can sound together with
// the level music.
void GameSettings::StartAngelOfBooksAndLoveBg() {
    if (!Music()) return;
    if (AudioSource* p = player(kAngelOfBooksTrack)) p->Play();
}

void GameSettings::StopAngelOfBooksAndLoveBg() {
    if (!Music()) return;
    if (AudioSource* p = player(kAngelOfBooksTrack)) p->Stop();
}

void GameSettings::onCreate() {
    // The settings object survives every scene load, so the scene that made it must not make a
    // second one when it is entered again: the later copy goes and the first keeps its music.
    if (Instance && Instance.get() != this) {
        engine().destroy(&object());
        return;
    }
    Instance = this;
    engine().keepAcrossLoads(object());
    SetJson();

    // With nothing stored, _music keeps its initial value and nothing is written. A stored record
    // that lacks "Music" reads as false, so the sound starts switched off.
    if (std::string stored = prefs().readString(kKey); !stored.empty()) {
        settingsData = Record::parse(stored);
        _music = settingsData.getBool("Music");
        SaveSettings();
    }

    // A player's index is its place among the object's AudioSource components, so reordering those
    // changes which track an index plays.
    aSources.clear();
    for (const auto& c : object().components())
        if (auto* source = dynamic_cast<AudioSource*>(c.get())) aSources.emplace_back(source);

    AudioListener::setVolume(Music() ? 1.0f : 0.0f);
    if (aSources.empty()) return;
    if (Music()) {
        aSources[0]->Play();
    } else {
        aSources[0]->Stop();
    }
}

void GameSettings::onFrame() {
    // Turn between the two landscape orientations only, never to portrait.
    const char* current = SDL_GetHint(SDL_HINT_ORIENTATIONS);
    // SDL returns null while the hint is unset. Comparing first avoids setting the same value
    // again on every frame.
    if (!current || std::strcmp(current, kLandscape) != 0)
        SDL_SetHint(SDL_HINT_ORIENTATIONS, kLandscape);
}

ZB_COMPONENT(GameSettings, f.field("WindowHeight", &GameSettings::WindowHeight)
                               .field("WindowHeightPolania", &GameSettings::WindowHeightPolania)
                               .field("_music", &GameSettings::_music)
                               .message("StopLevelAudio", &GameSettings::StopLevelAudio)
                               .message("StartLevelAudio", &GameSettings::StartLevelAudio))

}  // namespace zb
