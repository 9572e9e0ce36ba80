// StoreData: the upgrades bought with books and the endless-mode flags, kept as the "StoreData"
// record of the prefs store.
#pragma once

#include <functional>
#include <string>

#include "core/record.hpp"
#include "platform/object.hpp"

namespace zb {

class StoreData : public Component {
  public:
    static inline Ref<StoreData> Instance;

    Record settingsData;
    std::string defaultData;

    bool _askedToOpenEndlessMode = false;
    bool _showedTournamentInfo = false;
    bool _endlessModeOpen = false;
    bool _kickUnlock = false;
    bool _messiahChanceInBox = false;
    bool _punchUnlock = false;
    bool _megaPunchUnlock = false;
    int _magnetDuration = 0;         // 0-5
    int _messiahDuration = 0;        // 0-5
    int _handOfGodDuration = 0;      // 0-5
    int _totalLives = 1;             // 1-3
    int _boxAppearanceDuration = 0;  // 0-5

    // The online reconciliation's state; the sync itself plugs in through syncGameDataWithPlayFab.
    std::function<void()> syncCallback;
    bool isSyncingPlayFab = false;

    // Properties: read or write one field, nothing is saved.
    bool AskedToOpenEndlessMode() const { return _askedToOpenEndlessMode; }
    void AskedToOpenEndlessMode(bool v) { _askedToOpenEndlessMode = v; }
    bool ShowedTournamentInfo() const { return _showedTournamentInfo; }
    void ShowedTournamentInfo(bool v) { _showedTournamentInfo = v; }
    bool EndlessModeOpen() const { return _endlessModeOpen; }
    void EndlessModeOpen(bool v) { _endlessModeOpen = v; }
    bool KickUnlock() const { return _kickUnlock; }
    void KickUnlock(bool v) { _kickUnlock = v; }
    bool MessiahChanceInBox() const { return _messiahChanceInBox; }
    void MessiahChanceInBox(bool v) { _messiahChanceInBox = v; }
    bool PunchUnlock() const { return _punchUnlock; }
    void PunchUnlock(bool v) { _punchUnlock = v; }
    bool MegaPunchUnlock() const { return _megaPunchUnlock; }
    void MegaPunchUnlock(bool v) { _megaPunchUnlock = v; }
    int MagnetDuration() const { return _magnetDuration; }
    void MagnetDuration(int v) { _magnetDuration = v; }
    int MessiahDuration() const { return _messiahDuration; }
    void MessiahDuration(int v) { _messiahDuration = v; }
    int HandOfGodDuration() const { return _handOfGodDuration; }
    void HandOfGodDuration(int v) { _handOfGodDuration = v; }
    int TotalLives() const { return _totalLives; }
    void TotalLives(int v) { _totalLives = v; }
    int BoxAppearanceDuration() const { return _boxAppearanceDuration; }
    void BoxAppearanceDuration(int v) { _boxAppearanceDuration = v; }

    // Raise one level below its cap (5 for durations, 3 for lives); nothing is saved.
    void AddMagnetDuration();
    void AddMessiahDuration();
    void AddHandOfGodDuration();
    void AddBoxAppearanceDuration();
    void AddTotalLives();

    // Rebuilds defaultData from the fields.
    void SetJson();
    // SetJson, then writes the record to prefs "StoreData".
    void SaveStoreData();

    // Reconciles the upgrades with the online account, then calls resultCallback. The online
    // layer installs `syncHandler`; without one the device counts as signed out and the callback
    // runs at once.
    void syncGameDataWithPlayFab(std::function<void()> resultCallback);
    using SyncHandler = std::function<void(StoreData&, std::function<void()> resultCallback)>;
    static inline SyncHandler syncHandler;

    // Publishes the instance and loads the stored record (a fresh one when none is stored).
    void Awake() override;

    // The prefs key of the record.
    static constexpr const char* kKey = "StoreData";
};

}  // namespace zb
