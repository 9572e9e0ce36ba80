// The upgrade store on the real hub scene: the price table as a fresh player sees it, buying a
// level and its caps, too few books, the confirm window's flow, the lock panel and the endless
// unlock windows.
#include <gtest/gtest.h>

#include "data/level_progress.hpp"
#include "data/store_data.hpp"
#include "endless/endless_unlock.hpp"
#include "input/tap_message.hpp"
#include "menus/menu_world.hpp"
#include "platform/log.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "store/buy_from_store.hpp"
#include "store/store_prices.hpp"

namespace zb {
namespace {

// Runs the store in a MenuWorld: Hub seeds the saved balance and store record, loads the scene,
// and the tests press buttons through TapMessage or call BuyFromStore directly. Results are read
// back from the labels, the level marks, the window and the saved prefs, so a purchase is checked
// both on screen and in storage. Window movement and scene reloads need frames to pass, which is
// why run() or frame() stands between some taps and checks. StoreData::Instance and
// StorePrices::Instance are used here while a Hub is alive.
const std::string kHub = std::string(ZOLBAR_SOURCE_DIR) + "/assets/scenes/TournamentScreen.scene.json";

struct Hub {
    // The prefs are written before the load so that the scene starts from them. The default record
    // has Endless Mode open, since a locked hub hides the rows; an empty string writes no record,
    // which gives the locked hub.
    explicit Hub(int books, const std::string& storeData = R"({"EndlessModeOpen": "True"})") {
        w.prefs->writeInt(progress::kTotalBooks, books);
        if (!storeData.empty()) w.prefs->writeString(StoreData::kKey, storeData);
        EXPECT_TRUE(w.load(kHub));
        w.frame();
    }
    BuyFromStore& store() { return *w.engine->findComponent<BuyFromStore>(); }
    // The paths follow the scene's naming: KickUnlock becomes KickUnlock/BuyKickUnlock/BuyText.
    std::string label(const std::string& row) {
        return w.find(row + "/Buy" + row + "/BuyText")->component<TextMesh>()->shownText();
    }
    bool buttonShown(const std::string& row) { return w.find(row + "/Buy" + row)->isLive(); }
    // Draws a row's marks as text, one digit per mark, counted from 1: level 2 of 5 reads "11000".
    // The stem is separate because the scene's spelling can differ from the row's, as in
    // Punchunlock under PunchUnlock. n must not exceed the marks the row has.
    std::string marks(const std::string& row, const std::string& stem, int n) {
        std::string out;
        for (int i = 1; i <= n; ++i)
            out += w.find(row + "/" + stem + std::to_string(i))->component<SpriteRenderer>()->sprite == "IOn" ? '1' : '0';
        return out;
    }
    // The window's text as one line (the window breaks it to fit its panel).
    std::string windowText() { return oneLine(w.find("ConfirmWindow/Text")->component<TextMesh>()->shownText()); }
    // Swaps each line break for one space, so the result matches the unbroken sentence where the
    // window broke it at a space.
    static std::string oneLine(std::string s) {
        for (char& c : s)
            if (c == '\n') c = ' ';
        return s;
    }
    // What a tap released on the button sends.
    void tap(const std::string& path) { w.find(path)->component<TapMessage>()->Send(); }
    void tapBuy(const std::string& row) { tap(row + "/Buy" + row); }
    int books() { return w.prefs->readInt(progress::kTotalBooks); }
    test::MenuWorld w;
};

TEST(UpgradeStore, AFreshPlayerSeesTheFirstPriceOfEveryRow) {
    Hub hub(0);
    struct Case { const char* row; const char* price; };
    for (Case c : {Case{"PunchUnlock", "500"}, {"KickUnlock", "750"}, {"MegaPunchUnlock", "750"},
                   {"MessiahChanceInBox", "500"}, {"MessiahDuration", "250"}, {"MagnetDuration", "250"},
                   {"HandOfGodDuration", "250"}, {"TotalLives", "1500"}, {"BoxAppearanceDuration", "500"}}) {
        EXPECT_EQ(hub.label(c.row), c.price) << c.row;
        // The buttons show even with no books: a price out of reach is refused in the confirm
        // window, not by hiding the button.
        EXPECT_TRUE(hub.buttonShown(c.row)) << c.row;
    }
    EXPECT_EQ(hub.marks("PunchUnlock", "Punchunlock", 1), "0");
    EXPECT_EQ(hub.marks("MessiahDuration", "MessiahDuration", 5), "00000");
    EXPECT_EQ(hub.marks("TotalLives", "TotalLives", 3), "100") << "lives start at 1";
    EXPECT_FALSE(hub.w.find("LockStore")->isLive());
    EXPECT_TRUE(hub.w.find("ScrollableArea_Vertical")->isLive());
    EXPECT_EQ(hub.w.find("BooksBalance")->component<TextMesh>()->shownText(), "Books: 0");
}

TEST(UpgradeStore, BuyingTheThirdMessiahLevelSpendsItsPriceAndSendsItsItem) {
    // Level 2 is owned, so the next one costs 750: 800 - 750 leaves 50, and the label moves on to
    // 1000 for the fourth level.
    Hub hub(800, R"({"EndlessModeOpen": "True", "MessiahDuration": "2"})");
    log::Capture log;
    hub.tapBuy("MessiahDuration");
    hub.w.run(0.6f);
    EXPECT_EQ(hub.windowText(), "Increase Messiah Mode Duration for 750 Books");
    EXPECT_TRUE(hub.w.find("ConfirmWindow/Buy")->liveSelf());
    hub.tap("ConfirmWindow/Buy");
    hub.w.frame();
    EXPECT_EQ(hub.books(), 50);
    EXPECT_TRUE(log.contains("Purchase MessiahDuration3 for 750 books"));
    EXPECT_EQ(StoreData::Instance->MessiahDuration(), 3);
    EXPECT_EQ(hub.marks("MessiahDuration", "MessiahDuration", 5), "11100");
    EXPECT_EQ(hub.label("MessiahDuration"), "1000");
    EXPECT_EQ(hub.w.find("BooksBalance")->component<TextMesh>()->shownText(), "Books: 50");
    // Matches the saved text exactly, so it also fixes the format: the level is a quoted string
    // with a space after the colon.
    EXPECT_NE(hub.w.prefs->readString(StoreData::kKey).find(R"("MessiahDuration": "3")"), std::string::npos);
}

TEST(UpgradeStore, TheLastLevelOfARowHidesItsButton) {
    // marks is how many marks the row has in the scene. buyFirst marks the case that starts one
    // level short and buys the last one, for 1500, before the checks: 5000 - 1500 = 3500.
    struct Case { const char* record; const char* row; const char* stem; int marks; bool buyFirst; };
    for (Case c : {Case{R"({"EndlessModeOpen": "True", "MagnetDuration": "4"})", "MagnetDuration", "MagnetDuration", 5, true},
                   Case{R"({"EndlessModeOpen": "True", "TotalLives": "3"})", "TotalLives", "TotalLives", 3, false},
                   // A hand-edited or newer record: read as the top level, never past the table.
                   Case{R"({"EndlessModeOpen": "True", "MagnetDuration": "9"})", "MagnetDuration", "MagnetDuration", 5, false},
                   Case{R"({"EndlessModeOpen": "True", "PunchUnlock": "True"})", "PunchUnlock", "Punchunlock", 1, false}}) {
        Hub hub(5000, c.record);
        if (c.buyFirst) {
            hub.tapBuy(c.row);
            hub.store().ConfirmBuy();
            EXPECT_EQ(hub.books(), 3500) << c.record;
        }
        EXPECT_FALSE(hub.buttonShown(c.row)) << c.record;
        EXPECT_EQ(hub.marks(c.row, c.stem, c.marks), std::string(static_cast<size_t>(c.marks), '1')) << c.record;
        // The button is hidden by now, so the window is opened by name. This shows that the store
        // itself refuses a full row, even with books to spare.
        hub.store().ShowWindow(std::string("Buy") + c.row);
        hub.store().ConfirmBuy();
        EXPECT_EQ(hub.books(), c.buyFirst ? 3500 : 5000) << "a full row sells nothing: " << c.record;
    }
}

TEST(UpgradeStore, TooFewBooksShowTheRefusalAndBuyNothing) {
    // One book short of the price of 500.
    Hub hub(499);
    hub.tapBuy("PunchUnlock");
    EXPECT_EQ(hub.windowText(), "Not enough Books!");
    EXPECT_FALSE(hub.w.find("ConfirmWindow/Buy")->liveSelf());
    // Confirms directly although the window's Buy button is hidden, so the refusal has to come
    // from the store and not from the missing button.
    hub.store().ConfirmBuy();
    EXPECT_EQ(hub.books(), 499);
    EXPECT_FALSE(StoreData::Instance->PunchUnlock());
    EXPECT_FALSE(hub.store().toggle) << "the window closes all the same";
}

TEST(UpgradeStore, TheConfirmWindowDropsTogglesAndBuysOnce) {
    Hub hub(1000);
    // The reference is kept across frames, which holds because this test never loads another
    // scene.
    Object& window = *hub.w.find("ConfirmWindow");
    hub.tapBuy("KickUnlock");
    hub.w.run(0.6f);
    // 335 is the window's resting height when open and 930 when closed; 0.6 seconds is enough for
    // it to travel between them.
    EXPECT_NEAR(window.transform.localPosition.y, 335, 0.5f);
    hub.tapBuy("PunchUnlock");  // a second button while open closes it, with the new text
    hub.w.run(0.6f);
    EXPECT_NEAR(window.transform.localPosition.y, 930, 0.5f);
    EXPECT_EQ(hub.windowText(), "Unlock Punch for 500 Books");
    // The tap before closed the window, so this one opens it again, now for the kick.
    hub.tapBuy("KickUnlock");
    hub.w.run(0.6f);
    hub.tap("ConfirmWindow/Buy");
    hub.tap("ConfirmWindow/Buy");  // a double tap while the window rises
    hub.w.frame();
    // One payment: 1000 - 750 = 250.
    EXPECT_EQ(hub.books(), 250);
    EXPECT_TRUE(StoreData::Instance->KickUnlock());
    EXPECT_FALSE(hub.buttonShown("KickUnlock"));
}

TEST(UpgradeStore, WindowTexts) {
    Hub hub(0);
    StorePrices::Instance->textTotalLives = "One more life";
    hub.store().ShowWindow("BuyTotalLives");
    // The tests read itemText and not the window, because with no books the window would show the
    // refusal instead.
    EXPECT_EQ(hub.store().itemText, "One more life") << "a text without %b is shown unchanged";
    StorePrices::Instance->textTotalLives = "%b for a life, %b!";
    hub.store().ShowWindow("BuyTotalLives");
    // Every %b is replaced by the price, not just the first.
    EXPECT_EQ(hub.store().itemText, "1500 for a life, 1500!");
    // A name that belongs to no row gets a general text and cannot be bought.
    hub.store().ShowWindow("BuySomethingElse");
    EXPECT_EQ(hub.store().itemText, "Buy this item");
    EXPECT_FALSE(hub.store().canIBuy);
}

TEST(EndlessUnlock, TheLockedHubShowsOnlyTheLockPanelAndOpensForAThousandBooks) {
    // One book below the price and exactly the price, so the limit itself must be enough: 1000 -
    // 1000 leaves 0, while 999 stays untouched.
    for (int books : {999, 1000}) {
        Hub hub(books, "");
        EXPECT_TRUE(hub.w.find("LockStore")->isLive());
        EXPECT_FALSE(hub.w.find("ScrollableArea_Vertical")->isLive());
        hub.tap("LockStore/UnlockButton");
        const std::string text = Hub::oneLine(hub.w.find("BuyEndlessMode/Text")->component<TextMesh>()->shownText());
        EXPECT_EQ(text, books < 1000 ? "Not enough Books!" : "Would you like to pay 1000 books to open Endless Mode?");
        hub.tap("BuyEndlessMode/Buy");
        hub.tap("BuyEndlessMode/Buy");  // twice before the reload: paid once
        // The purchase reloads the hub, so frames pass first and the objects below are then looked
        // up afresh by path.
        hub.w.frame();
        hub.w.frame();
        EXPECT_EQ(hub.books(), books < 1000 ? 999 : 0);
        EXPECT_EQ(hub.w.find("LockStore")->isLive(), books < 1000) << "the hub comes back open";
        EXPECT_EQ(hub.w.find("ScrollableArea_Vertical")->isLive(), books >= 1000);
    }
}

TEST(EndlessUnlock, TheOfferIsShownOnceEverAndNeverOnceTheModeIsOpen) {
    // Each call of offerOpen builds a new world on these same prefs, as if the game were started
    // again with its saved data.
    auto store = std::make_shared<Prefs>(Prefs::inMemory());
    auto offerOpen = [&](const std::string& record) {
        test::MenuWorld w(store);
        if (!record.empty()) w.prefs->writeString(StoreData::kKey, record);
        EXPECT_TRUE(w.load(kHub));
        w.frame();
        return w.find("AskEndlessMode")->component<AskEndlessMode>()->toggle;
    };
    EXPECT_TRUE(offerOpen(""));
    // Nothing was pressed in the first world: having shown the offer is enough to use it up.
    EXPECT_FALSE(offerOpen("")) << "declined once, never again";
    // Wipes the trace of the first showing, so the last check can fail to show the offer only
    // because the mode is open.
    store->eraseAll();
    EXPECT_FALSE(offerOpen(R"({"EndlessModeOpen": "True"})"));
}

}  // namespace
}  // namespace zb
