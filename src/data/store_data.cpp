/*
 * Moves the upgrade fields to and from one prefs record. On creation the stored record is read
 * over the fields and saved again; SaveStoreData goes the other way, from fields to JSON text to
 * prefs. The raising methods change only a field in memory, so a caller must save afterwards or
 * the change is lost on the next load. The key names used for writing and for reading must stay
 * the same, or a value falls back on load.
 */
#include "data/store_data.hpp"

#include <string_view>

#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

namespace {

// A level already at or above the cap is left as it is, not pulled down to it.
void raise(int& level, int cap) {
    if (level < cap) level += 1;
}

// A member that reads as a number; `fallback` when it is missing or not a decimal integer.
int intOr(const Record& r, std::string_view key, int fallback) {
    // A result of 0 is ambiguous, as it can mean a stored zero or no usable number, so only other
    // values are returned directly.
    if (int v = r.getInt(key); v != 0) return v;
    std::string text = r.getString(key);
    // Tells a real zero from a missing value by its text. For "-00" the search skips the sign,
    // then finds nothing but zeros, so the result is 0; an empty text or "abc" gives the fallback.
    auto first = text.find_first_not_of(" \t\r\n+-");
    bool zero = first != std::string::npos &&
                text.find_first_not_of("0 \t\r\n", first) == std::string::npos;
    return zero ? 0 : fallback;
}

}  // namespace

void StoreData::AddMagnetDuration() {
    raise(_magnetDuration, 5);
}
void StoreData::AddMessiahDuration() {
    raise(_messiahDuration, 5);
}
void StoreData::AddHandOfGodDuration() {
    raise(_handOfGodDuration, 5);
}
void StoreData::AddBoxAppearanceDuration() {
    raise(_boxAppearanceDuration, 5);
}
void StoreData::AddTotalLives() {
    raise(_totalLives, 3);
}

void StoreData::SetJson() {
    defaultData = Record()
                      .set("AskedToOpenEndlessMode", _askedToOpenEndlessMode)
                      .set("ShowedTournamentInfo", _showedTournamentInfo)
                      .set("EndlessModeOpen", _endlessModeOpen)
                      .set("PunchUnlock", _punchUnlock)
                      .set("KickUnlock", _kickUnlock)
                      .set("MegaPunchUnlock", _megaPunchUnlock)
                      .set("MessiahChanceInBox", _messiahChanceInBox)
                      .set("MessiahDuration", _messiahDuration)
                      .set("MagnetDuration", _magnetDuration)
                      .set("HandOfGodDuration", _handOfGodDuration)
                      .set("TotalLives", _totalLives)
                      .set("BoxAppearanceDuration", _boxAppearanceDuration)
                      .dump();
}

void StoreData::SaveStoreData() {
    // The text must be rebuilt first, because the record below is parsed from it and would
    // otherwise store old values.
    SetJson();
    settingsData = Record::parse(defaultData);
    prefs().writeString(kKey, settingsData.dump());
}


void StoreData::onCreate() {
    Instance = this;
    // Runs before the early return, so defaultData is filled even on a first run, when nothing is
    // written to prefs.
    SetJson();
    std::string stored = prefs().readString(kKey);
    if (stored.empty()) return;

    settingsData = Record::parse(stored);
    const Record& r = settingsData;
    _askedToOpenEndlessMode = r.getBool("AskedToOpenEndlessMode");
    _showedTournamentInfo = r.getBool("ShowedTournamentInfo");
    _endlessModeOpen = r.getBool("EndlessModeOpen");
    _punchUnlock = r.getBool("PunchUnlock");
    _kickUnlock = r.getBool("KickUnlock");
    _megaPunchUnlock = r.getBool("MegaPunchUnlock");
    _messiahChanceInBox = r.getBool("MessiahChanceInBox");
    _messiahDuration = r.getInt("MessiahDuration");
    _magnetDuration = r.getInt("MagnetDuration");
    _handOfGodDuration = r.getInt("HandOfGodDuration");
    // A record from before lives could be bought has no "TotalLives"; reading that as 0 would
    // start every endless run dead, so it keeps the default of one life.
    _totalLives = intOr(r, "TotalLives", 1);
    _boxAppearanceDuration = r.getInt("BoxAppearanceDuration");
    // Writes the loaded values straight back, so an old record gains the keys it lacked, such as
    // "TotalLives" with 1.
    SaveStoreData();
}

ZB_COMPONENT(StoreData, f.field("_askedToOpenEndlessMode", &StoreData::_askedToOpenEndlessMode)
                            .field("_showedTournamentInfo", &StoreData::_showedTournamentInfo)
                            .field("_endlessModeOpen", &StoreData::_endlessModeOpen)
                            .field("_kickUnlock", &StoreData::_kickUnlock)
                            .field("_messiahChanceInBox", &StoreData::_messiahChanceInBox)
                            .field("_punchUnlock", &StoreData::_punchUnlock)
                            .field("_megaPunchUnlock", &StoreData::_megaPunchUnlock)
                            .field("_magnetDuration", &StoreData::_magnetDuration)
                            .field("_messiahDuration", &StoreData::_messiahDuration)
                            .field("_handOfGodDuration", &StoreData::_handOfGodDuration)
                            .field("_totalLives", &StoreData::_totalLives)
                            .field("_boxAppearanceDuration", &StoreData::_boxAppearanceDuration)
                            .message("SaveStoreData", &StoreData::SaveStoreData))

}  // namespace zb
