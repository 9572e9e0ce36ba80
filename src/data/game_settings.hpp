// GameSettings: the one long-lived component; the sound switch ("GameSettings" record), the
// music players and the drop-down windows' open height.
#pragma once

#include <string>
#include <vector>

#include "core/record.hpp"
#include "platform/object.hpp"

namespace zb {

class AudioSource;

class GameSettings : public Component {
  public:
    static inline Ref<GameSettings> Instance;

    Record settingsData;
    std::string defaultData;
    int WindowHeight = 335;
    int WindowHeightPolania = 335;
    bool _music = true;
    // Music players by index: 0 menu, 1 level, 2 Messiah mode, 3 Angel of Books background.
    std::vector<Ref<AudioSource>> aSources;

    // The sound switch. Setting it saves the record and sets the master volume.
    bool Music() const { return _music; }
    void Music(bool value);

    // Master volume 1 or 0 by Music; SetJson; writes the record to prefs "GameSettings".
    void SaveSettings();
    // Rebuilds defaultData from _music: {"Music": "True"} or {"Music": "False"}.
    void SetJson();

    // Music tracks.
    void StartLevelAudio(int audioSourceNumber);
    void StopLevelAudio();
    void StartAngelOfBooksAndLoveBg();
    void StopAngelOfBooksAndLoveBg();
    // Whether music player `index` is playing (false for an index outside the players).
    bool MusicPlaying(int index) const;

    void onCreate() override;
    void onFrame() override;

    static constexpr const char* kKey = "GameSettings";

  private:
    AudioSource* player(int index) const;
};

}  // namespace zb
