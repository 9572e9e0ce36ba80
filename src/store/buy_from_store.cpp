/*
 * Runs the upgrade store from a fixed table of nine rows, whose index identifies an upgrade
 * throughout. The first frame finds each row's scene objects and draws its marks and price. A buy
 * button passes its object name to ShowWindow, which turns it into a row, picks the text and opens
 * the confirm window; ConfirmBuy then looks the row up again and lets Purchase check and carry out
 * the sale. Levels live in StoreData and books in the prefs, and both are read afresh each time,
 * so the component keeps no copy that could go stale.
 */
#include "store/buy_from_store.hpp"

#include <algorithm>

#include "core/drop_down_window.hpp"
#include "data/game_settings.hpp"
#include "data/level_progress.hpp"
#include "data/sound.hpp"
#include "data/store_data.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "store/books_balance.hpp"
#include "store/store_prices.hpp"
#include "store/store_purchase.hpp"
#include "store/window_text.hpp"

namespace zb {

namespace {

struct Row {
    const char* key;      // the buy button's name
    const char* name;     // the row object and the online item id (one-time rows)
    const char* mark;     // level marks are mark + 1 ... mark + maximum
    int maximum;          // 1 for the one-time rows
    bool levelled;
};

// The position in this table is the row number used by the switches in rawLevel, raise and Price
// and by the text list in WindowText. Moving or inserting a row means changing all of them in
// step, along with the size of BuyFromStore::rows.
constexpr std::array<Row, 9> kRows{{
    {"BuyPunchUnlock", "PunchUnlock", "Punchunlock", 1, false},
    {"BuyKickUnlock", "KickUnlock", "Kickunlock", 1, false},
    {"BuyMegaPunchUnlock", "MegaPunchUnlock", "MegaPunchUnlock", 1, false},
    {"BuyMessiahChanceInBox", "MessiahChanceInBox", "MessiahChanceInBox", 1, false},
    {"BuyMessiahDuration", "MessiahDuration", "MessiahDuration", 5, true},
    {"BuyMagnetDuration", "MagnetDuration", "MagnetDuration", 5, true},
    {"BuyHandOfGodDuration", "HandOfGodDuration", "HandOfGodDuration", 5, true},
    {"BuyTotalLives", "TotalLives", "TotalLives", 3, true},
    {"BuyBoxAppearanceDuration", "BoxAppearanceDuration", "BoxAppearanceDuration", 5, true},
}};

// The level as the record holds it, before Level clamps it; the one-time rows turn their flag into
// 0 or 1. With no StoreData, row 7 (TotalLives) still reads 1, because lives start at 1, and the
// other rows read 0.
int rawLevel(int row) {
    const StoreData* s = StoreData::Instance.get();
    if (!s) return row == 7 ? 1 : 0;
    switch (row) {
        case 0: return s->PunchUnlock();
        case 1: return s->KickUnlock();
        case 2: return s->MegaPunchUnlock();
        case 3: return s->MessiahChanceInBox();
        case 4: return s->MessiahDuration();
        case 5: return s->MagnetDuration();
        case 6: return s->HandOfGodDuration();
        case 7: return s->TotalLives();
        default: return s->BoxAppearanceDuration();
    }
}

// Raises the row by one step, or sets its flag, and saves the record at once. It dereferences
// StoreData without a check, so the caller must have made sure it exists, as Purchase does.
void raise(int row) {
    StoreData& s = *StoreData::Instance;
    switch (row) {
        case 0: s.PunchUnlock(true); break;
        case 1: s.KickUnlock(true); break;
        case 2: s.MegaPunchUnlock(true); break;
        case 3: s.MessiahChanceInBox(true); break;
        case 4: s.AddMessiahDuration(); break;
        case 5: s.AddMagnetDuration(); break;
        case 6: s.AddHandOfGodDuration(); break;
        case 7: s.AddTotalLives(); break;
        default: s.AddBoxAppearanceDuration(); break;
    }
    s.SaveStoreData();
}

int books() { return prefs().readInt(progress::kTotalBooks); }

}  // namespace

int BuyFromStore::RowOf(const std::string& itemKey) {
    for (size_t i = 0; i < kRows.size(); ++i)
        if (itemKey == kRows[i].key) return static_cast<int>(i);
    return -1;
}

int BuyFromStore::MaxLevel(int row) { return kRows[static_cast<size_t>(row)].maximum; }

int BuyFromStore::Level(int row) {
    // A hand-edited or newer record may hold a level past the row's table: read it as the top.
    return std::clamp(rawLevel(row), 0, MaxLevel(row));
}

// Levelled rows use the owned level as the index of the next step: with the default table,
// MagnetDuration at level 2 costs entry 2, which is 750. At the maximum there is no next step and
// At returns the last entry, so callers compare with MaxLevel before offering a sale.
int BuyFromStore::Price(int row) {
    const StorePrices& p = StorePrices::Current();
    const int level = Level(row);
    switch (row) {
        case 0: return p.priceUnlockPunch;
        case 1: return p.priceUnlockKick;
        case 2: return p.priceUnlockMegaPunch;
        case 3: return p.priceMessiahChanceInBox;
        case 4: return StorePrices::At(p.priceMessiahDuration, level);
        case 5: return StorePrices::At(p.priceMagnetDuration, level);
        case 6: return StorePrices::At(p.priceHandOfGodDuration, level);
        case 7: return StorePrices::At(p.priceTotalLives, level);
        default: return StorePrices::At(p.priceBoxAppearanceDuration, level);
    }
}

// Depends on the current level, so it has to be read before the upgrade is raised: TotalLives at
// level 1 gives "TotalLives2", and after the raise it would give "TotalLives3".
std::string BuyFromStore::ItemId(int row) {
    const Row& r = kRows[static_cast<size_t>(row)];
    return r.levelled ? r.name + std::to_string(Level(row) + 1) : std::string(r.name);
}

std::string BuyFromStore::WindowText(int row) {
    const StorePrices& p = StorePrices::Current();
    const std::string* texts[] = {&p.textUnlockPunch,     &p.textUnlockKick,     &p.textUnlockMegaPunch,
                                  &p.textMessiahChanceInBox, &p.textMessiahDuration, &p.textMagnetDuration,
                                  &p.textHandOfGod,       &p.textTotalLives,     &p.textBoxAppearanceDuration};
    std::string text = *texts[row];
    const std::string price = std::to_string(Price(row));
    // The search resumes after the inserted digits, so replaced text is not scanned again.
    for (size_t at = text.find("%b"); at != std::string::npos; at = text.find("%b", at + price.size()))
        text.replace(at, 2, price);
    return text;
}

// Finds objects by paths built from the row table, such as "PunchUnlock/Punchunlock1" for a mark.
// A missing object leaves an empty reference that later code tests for, so a scene may lack some
// of them.
void BuyFromStore::onFirstFrame() {
    Engine& e = engine();
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& r = kRows[i];
        RowObjects& o = rows[i];
        o.marks.clear();
        for (int m = 1; m <= r.maximum; ++m) {
            Object* mark = e.find(std::string(r.name) + "/" + r.mark + std::to_string(m));
            o.marks.emplace_back(mark ? mark->component<SpriteRenderer>() : nullptr);
        }
        o.button = e.find(std::string(r.name) + "/" + r.key);
        Object* label = e.find(std::string(r.name) + "/" + r.key + "/BuyText");
        o.priceLabel = label ? label->component<TextMesh>() : nullptr;
        ShowRow(static_cast<int>(i));
    }
    ConfirmWindow = e.find("ConfirmWindow");
    ConfirmBuyButton = e.find("ConfirmWindow/Buy");
    Object* text = e.find("ConfirmWindow/Text");
    ConfirmText = text ? text->component<TextMesh>() : nullptr;
    Object* balance = e.find("BooksBalance");
    Balance = balance ? balance->component<BooksBalance>() : nullptr;
    LockStore = e.find("LockStore");
    ScrollableArea = e.find("ScrollableArea_Vertical");
    // A missing StoreData counts as endless mode not open: the lock stays up and the scrolling
    // rows are switched off.
    const bool open = StoreData::Instance && StoreData::Instance->EndlessModeOpen();
    if (open && LockStore) LockStore->setLive(false);
    if (!open && ScrollableArea) ScrollableArea->setLive(false);
}

// Redrawn each frame, so a change to the saved count made elsewhere, such as an ad reward, also
// shows up.
void BuyFromStore::onFrame() { RefreshBalance(); }

void BuyFromStore::RefreshBalance() {
    if (Balance) Balance->Refresh();
}

// Marks count from 0 here but from 1 in the scene, so level 2 of 5 lights the first two. A row at
// its maximum has its button switched off and its price label left alone, as there is no next
// price to show.
void BuyFromStore::ShowRow(int row) {
    RowObjects& o = rows[static_cast<size_t>(row)];
    const int level = Level(row);
    for (size_t m = 0; m < o.marks.size(); ++m)
        if (o.marks[m]) o.marks[m]->SetSprite(static_cast<int>(m) < level ? "IOn" : "IOff");
    const bool maxed = level >= MaxLevel(row);
    if (o.button) o.button->setLive(!maxed);
    if (!maxed && o.priceLabel) {
        o.priceLabel->text = std::to_string(Price(row));
        o.priceLabel->Commit();
    }
}

// A key that matches no row gives row -1, and the short-circuit then keeps Price from being called
// with it. The Buy button is live only when the books cover the price; otherwise the window shows
// the refusal text.
void BuyFromStore::ShowWindow(const std::string& clickedUIItem) {
    itemBuy = clickedUIItem;
    const int row = RowOf(itemBuy);
    itemText = row >= 0 ? WindowText(row) : "Buy this item";
    canIBuy = row >= 0 && books() >= Price(row);
    if (ConfirmText) {
        ConfirmText->text = store::WrapLines(canIBuy ? itemText : StorePrices::Current().textCantBuyItem);
        ConfirmText->Commit();
    }
    if (ConfirmBuyButton) ConfirmBuyButton->setLive(canIBuy);
    if (!ConfirmWindow) return;
    const float open = GameSettings::Instance ? static_cast<float>(GameSettings::Instance->WindowHeight)
                                              : DropDownWindow::kDefaultOpenHeight;
    DropDownWindow::Toggle(*ConfirmWindow, toggle, open);
}

void BuyFromStore::ConfirmBuy() {
    // The Buy button is reachable for a moment while the window rises: a second tap then must
    // not buy the row again.
    if (!toggle) return;
    const int row = RowOf(itemBuy);
    if (row >= 0) Purchase(row);
    RefreshBalance();
    CloseWindow();
    if (Sound::Instance) Sound::Instance->PlayAudioBuyWithBooks();
}

// Makes its own checks of level and balance instead of relying on canIBuy, which dates from when
// the window opened. Price and item id are taken before raise, since both follow the level. With
// 800 books and MagnetDuration at level 1, it sends "MagnetDuration2" at 500, saves 300 books,
// raises the level to 2 and redraws the button with 750.
bool BuyFromStore::Purchase(int row) {
    if (!StoreData::Instance) return false;
    if (Level(row) >= MaxLevel(row)) return false;
    const int price = Price(row);
    if (books() < price) return false;
    store::SendPurchase(ItemId(row), price);
    prefs().writeInt(progress::kTotalBooks, books() - price);
    raise(row);
    ShowRow(row);
    RefreshBalance();
    return true;
}

void BuyFromStore::CloseWindow() {
    // Without a window there is nothing to animate, so the flag is cleared directly.
    if (ConfirmWindow) DropDownWindow::Close(*ConfirmWindow, toggle);
    else toggle = false;
}

void BuyFromStore::GoToTournamentMode() { engine().queueScene("EndlessMode"); }

void BuyFromStore::GoToLeaderBoard() { engine().queueScene("LeaderBoard"); }

void BuyFromStoreButton::Pressed() {
    // The object's name serves as the item key, so a button has to be named exactly like its key
    // in kRows.
    if (auto* store = engine().findComponent<BuyFromStore>()) store->ShowWindow(object().name);
}

ZB_COMPONENT(BuyFromStore, f.field("itemBuy", &BuyFromStore::itemBuy)
                               .field("toggle", &BuyFromStore::toggle)
                               .message("ShowWindow", &BuyFromStore::ShowWindow)
                               .message("ConfirmBuy", &BuyFromStore::ConfirmBuy)
                               .message("CloseWindow", &BuyFromStore::CloseWindow)
                               .message("GoToTournamentMode", &BuyFromStore::GoToTournamentMode)
                               .message("GoToLeaderBoard", &BuyFromStore::GoToLeaderBoard));

ZB_COMPONENT(BuyFromStoreButton, f.message("Pressed", &BuyFromStoreButton::Pressed));

}  // namespace zb
