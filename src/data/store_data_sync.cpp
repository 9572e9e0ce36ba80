// StoreData's reconciliation with the online account: upgrades as inventory items, the book
// balance as the "BK" currency, story progress as the user-data value "current_level".
#include "data/level_progress.hpp"
#include "data/store_data.hpp"
#include "data/upgrade_items.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/services.hpp"

namespace zb {

namespace {
constexpr const char* kCurrency = "BK";
constexpr const char* kCurrentLevel = "current_level";
constexpr const char* kPlayerNamePicked = "PlayerNamePicked";
// The title's function that grants upgrades (assets/online/cloud_script.js).
constexpr const char* kGrantFunction = "grantUpgrades";

void notePlayerName(const playfab::UserAccountInfo& info) {
    if (!info.TitleInfo.DisplayName.empty()) prefs().writeInt(kPlayerNamePicked, 1);
}
}  // namespace

void StoreData::syncGameDataWithPlayFab(std::function<void()> resultCallback) {
    playfab::Client* client = playfab::playFabService();
    if (!client || !client->IsClientLoggedIn() || isSyncingPlayFab) {
        if (resultCallback) resultCallback();
        return;
    }
    syncCallback = std::move(resultCallback);
    isSyncingPlayFab = true;
    GetInventory();
}

void StoreData::GetInventory() {
    playfab::Client* client = playfab::playFabService();
    if (!client) return EndSync();
    // Replies for a store that is gone (its scene left) are dropped by the client.
    client->GetUserInventory([this](const auto& r) { InvetorySuccess(r); },
                             [this](const auto& e) { InventoryFailure(e); }, LifeToken(*this));
    client->GetAccountInfo([](const auto& r) { notePlayerName(r.AccountInfo); },
                           [](const playfab::PlayFabError& e) { log::error("{}", e.GenerateErrorReport()); },
                           LifeToken(*this));
    client->GetUserData({{kCurrentLevel}}, [this](const auto& r) { ApplyCurrentLevel(r); }, nullptr,
                        LifeToken(*this));
}

void StoreData::ApplyCurrentLevel(const playfab::GetUserDataResult& result) {
    // An account that has never held the value (a new one) has reached no level yet: it takes
    // the device's progress, or that progress would never reach another device.
    auto it = result.Data.find(kCurrentLevel);
    std::optional<int> server = it == result.Data.end() ? 0 : upgrades::ParseCurrentLevel(it->second.Value);
    if (!server) return;
    const int local = upgrades::LeadingUnlockedLevels();
    if (*server < local) {
        if (playfab::Client* client = playfab::playFabService())
            client->UpdateUserData({{{kCurrentLevel, std::to_string(local)}}, {}}, nullptr, nullptr);
        return;
    }
    for (int level = 1; level <= *server; ++level) prefs().writeInt(progress::LevelKey(level), 1);
}

void StoreData::InvetorySuccess(const playfab::GetUserInventoryResult& result) {
    const int books = prefs().readInt(progress::kTotalBooks);
    for (const auto& [code, amount] : result.VirtualCurrency) {
        if (code != kCurrency) continue;
        if (amount < books) {
            if (playfab::Client* client = playfab::playFabService())
                client->AddUserVirtualCurrency(
                    {kCurrency, books - amount},
                    [](const auto& r) { log::info("Books on the account: {}", r.Balance); },
                    [](const playfab::PlayFabError& e) { log::error("{}", e.GenerateErrorReport()); });
        } else {
            prefs().writeInt(progress::kTotalBooks, amount);
        }
    }
    std::vector<std::string> owned;
    for (const auto& item : result.Inventory) owned.push_back(item.ItemId);
    upgrades::RaiseFromInventory(*this, owned);
    const std::vector<std::string> missing = upgrades::MissingItems(*this, owned);
    SetItem(missing);
    SaveStoreData();
}

void StoreData::InventoryFailure(const playfab::PlayFabError& error) {
    log::error("{}", error.GenerateErrorReport());
    EndSync();
}

void StoreData::SetItem(const std::vector<std::string>& ItemIds) {
    playfab::Client* client = playfab::playFabService();
    if (!client || !client->IsClientLoggedIn()) return EndSync();
    client->GetAccountInfo(
        [this, ItemIds](const playfab::GetAccountInfoResult& r) {
            notePlayerName(r.AccountInfo);
            playfab::Client* c = playfab::playFabService();
            if (!c) return EndSync();
            // Whatever the answer, the sync is over; a refused grant is asked again next time,
            // because the account still lacks the items.
            if (c->HoldsSecretKey()) {
                c->GrantItemsToUser({ItemIds, r.AccountInfo.PlayFabId}, [this](const auto&) { EndSync(); },
                                    [this](const auto&) { EndSync(); }, LifeToken(*this));
                return;
            }
            // A game holds no key: the title's own function grants, by its rules, to the caller.
            c->ExecuteCloudScript(
                {kGrantFunction, {{"ItemIds", ItemIds}}},
                [this](const playfab::ExecuteCloudScriptResult& result) {
                    if (result.Error) log::error("{}: {}", kGrantFunction, result.Error->Message);
                    EndSync();
                },
                [this](const auto&) { EndSync(); }, LifeToken(*this));
        },
        [this](const playfab::PlayFabError& e) {
            log::error("Error getting playfab id");
            log::error("{}", e.GenerateErrorReport());
            EndSync();
        },
        LifeToken(*this));
}

void StoreData::EndSync() {
    isSyncingPlayFab = false;
    auto callback = std::move(syncCallback);
    syncCallback = nullptr;
    if (callback) callback();
}

}  // namespace zb
