/*
 * Runs the windows around unlocking the endless mode. The offer opens by itself only while the
 * store record says it was not asked before; the purchase window compares the books balance in the
 * preferences with the current price. A purchase takes the books, closes the window, sets the open
 * flag in StoreData and queues the same scene again. Each window hands its own toggle flag to
 * DropDownWindow to open and close.
 */
#include "endless/endless_unlock.hpp"

#include "core/drop_down_window.hpp"
#include "data/game_settings.hpp"
#include "data/level_progress.hpp"
#include "data/sound.hpp"
#include "data/store_data.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"
#include "platform/text_mesh.hpp"
#include "store/store_prices.hpp"
#include "store/store_purchase.hpp"
#include "store/window_text.hpp"

namespace zb {

namespace {

// Without GameSettings the window falls back to the drop-down's default height.
float windowHeight() {
    return GameSettings::Instance ? static_cast<float>(GameSettings::Instance->WindowHeight)
                                  : DropDownWindow::kDefaultOpenHeight;
}

float windowHeightPolania() {
    return GameSettings::Instance ? static_cast<float>(GameSettings::Instance->WindowHeightPolania)
                                  : DropDownWindow::kDefaultOpenHeight;
}

// Gives null both for a missing object and for one without a TextMesh, so callers need one check
// only.
TextMesh* textOf(Engine& e, const std::string& path) {
    Object* o = e.find(path);
    return o ? o->component<TextMesh>() : nullptr;
}

}  // namespace

void AskEndlessMode::onFirstFrame() {
    // The text is set before the early return below, so the window is filled even when it is
    // opened later by message.
    askText = StorePrices::Current().textAskEndlessModeBody;
    if (TextMesh* text = textOf(engine(), "AskEndlessMode/Text")) {
        text->text = store::WrapLines(askText);
        text->Commit();
    }
    // Without a store the offer could not be remembered, so it is not made; nor is it made once
    // asked or once the mode is open.
    StoreData* store = StoreData::Instance.get();
    if (!store || store->AskedToOpenEndlessMode() || store->EndlessModeOpen()) return;
    ShowWindow();
    store->AskedToOpenEndlessMode(true);
    store->SaveStoreData();
}

void AskEndlessMode::ShowWindow() { DropDownWindow::Toggle(object(), toggle, windowHeightPolania()); }

void AskEndlessMode::CloseWindow() { DropDownWindow::Close(object(), toggle); }

void BuyEndlessMode::onFirstFrame() {
    openText = StorePrices::Current().textEndlessOpen;
    windowText = textOf(engine(), "BuyEndlessMode/Text");
    canBuy = false;
}

void BuyEndlessMode::ShowWindow() {
    const StorePrices& prices = StorePrices::Current();
    // Worked out at each opening, since the balance may have changed; a balance equal to the price
    // is enough, so 300 books meet a price of 300.
    canBuy = prefs().readInt(progress::kTotalBooks) >= prices.priceBuyEndlessMode;
    if (windowText) {
        windowText->text = store::WrapLines(canBuy ? openText : prices.textCantBuyItem);
        windowText->Commit();
    }
    if (Object* buy = engine().find("BuyEndlessMode/Buy")) buy->setLive(canBuy);
    DropDownWindow::Toggle(object(), toggle, windowHeight());
}

void BuyEndlessMode::Buy() {
    const int price = StorePrices::Current().priceBuyEndlessMode;
    // Read afresh instead of relying on canBuy, which dates from the last opening of the window.
    const int books = prefs().readInt(progress::kTotalBooks);
    // The reload below is a frame away: a second tap before it must not pay twice.
    if (books < price || !StoreData::Instance || StoreData::Instance->EndlessModeOpen()) return;
    prefs().writeInt(progress::kTotalBooks, books - price);
    store::SendPurchase("EndlessModeOpen", price);
    CloseWindow();
    if (Sound::Instance) Sound::Instance->PlayAudioBuyWithBooks();
    // The check above turns a repeated tap away by this flag, so it must be set in the same call
    // that takes the books.
    StoreData::Instance->EndlessModeOpen(true);
    StoreData::Instance->SaveStoreData();
    // Back to this screen, now with the store open.
    const SceneInfo& here = engine().currentScene();
    // A scene with a build index is queued by that number as text, for example "7"; one with a
    // negative index goes by its file name.
    engine().queueScene(here.buildIndex >= 0 ? std::to_string(here.buildIndex) : here.file);
}

void BuyEndlessMode::CloseWindow() { DropDownWindow::Close(object(), toggle); }

void OpenEndlessModeFromLevel::ShowWindow() {
    DropDownWindow::Toggle(object(), toggle, windowHeightPolania());
}

void OpenEndlessModeFromLevel::CloseWindow() { DropDownWindow::Close(object(), toggle); }

void BuyEndlessNavigation::CloseWindow() { DropDownWindow::Close(object(), toggle); }

void BuyEndlessNavigation::GoToMainScreen() { engine().queueScene("MainScreen"); }

ZB_COMPONENT(AskEndlessMode, f.field("toggle", &AskEndlessMode::toggle)
                                 .message("ShowWindow", &AskEndlessMode::ShowWindow)
                                 .message("CloseWindow", &AskEndlessMode::CloseWindow)
                                 .message("Buy", &AskEndlessMode::Buy));
ZB_COMPONENT(BuyEndlessMode, f.field("toggle", &BuyEndlessMode::toggle)
                                 .message("ShowWindow", &BuyEndlessMode::ShowWindow)
                                 .message("Buy", &BuyEndlessMode::Buy)
                                 .message("CloseWindow", &BuyEndlessMode::CloseWindow));
// ManagerHopper::beforeEndMenu sends "ShowWindow" by name, so the string must stay the same on
// both sides.
ZB_COMPONENT(OpenEndlessModeFromLevel, f.field("toggle", &OpenEndlessModeFromLevel::toggle)
                                           .message("ShowWindow", &OpenEndlessModeFromLevel::ShowWindow)
                                           .message("CloseWindow", &OpenEndlessModeFromLevel::CloseWindow));
ZB_COMPONENT(BuyEndlessNavigation, f.field("toggle", &BuyEndlessNavigation::toggle)
                                       .message("CloseWindow", &BuyEndlessNavigation::CloseWindow)
                                       .message("GoToMainScreen", &BuyEndlessNavigation::GoToMainScreen));

}  // namespace zb
