// StoreData: the upgrades bought with books and the endless-mode flags, kept as the "StoreData"
// record of the prefs store.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/record.hpp"
#include "platform/playfab_client.hpp"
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

    // The online reconciliation's state.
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

    // Reconciles the upgrades, the book balance and the story progress with the signed-in
    // online account, each towards the larger side, then calls resultCallback exactly once (at
    // once when nobody is signed in or a reconciliation is running). In store_data_sync.cpp.
    void syncGameDataWithPlayFab(std::function<void()> resultCallback);
    // The three account reads, sent side by side.
    void GetInventory();
    void InvetorySuccess(const playfab::GetUserInventoryResult& result);
    void InventoryFailure(const playfab::PlayFabError& error);
    // Grants the signed-in player these item ids (the list may be empty), then ends the sync.
    void SetItem(const std::vector<std::string>& ItemIds);

    // Publishes the instance and loads the stored record (a fresh one when none is stored).
    void onCreate() override;

  private:
    void EndSync();
    void ApplyCurrentLevel(const playfab::GetUserDataResult& result);

  public:
    // The prefs key of the record.
    static constexpr const char* kKey = "StoreData";
};

}  // namespace zb
