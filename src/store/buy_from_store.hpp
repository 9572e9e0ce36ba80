// BuyFromStore: the upgrade store of the endless-mode hub. Each of the nine rows shows its level
// marks ("IOn" owned, "IOff" not) and the price of its next level on its buy button; a buy
// button opens the confirm window, whose Buy spends the books and raises the upgrade.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/object.hpp"

namespace zb {

class BooksBalance;
class SpriteRenderer;
class TextMesh;

class BuyFromStore : public Component {
  public:
    // One row of the store, as the scene holds it.
    struct RowObjects {
        std::vector<Ref<SpriteRenderer>> marks;
        Ref<Object> button;
        Ref<TextMesh> priceLabel;
    };

    std::array<RowObjects, 9> rows;
    Ref<Object> ConfirmWindow;
    Ref<Object> ConfirmBuyButton;  // "ConfirmWindow/Buy"
    Ref<TextMesh> ConfirmText;         // "ConfirmWindow/Text"
    Ref<BooksBalance> Balance;
    Ref<Object> LockStore;
    Ref<Object> ScrollableArea;  // "ScrollableArea_Vertical"

    std::string itemBuy;
    std::string itemText;
    bool canIBuy = false;
    bool toggle = false;  // the confirm window is open

    // A row's buy button was pressed; its object name is the item key ("BuyPunchUnlock").
    void ShowWindow(const std::string& clickedUIItem);
    void ConfirmBuy();
    void CloseWindow();
    void GoToTournamentMode();
    void GoToLeaderBoard();

    // The row of an item key, or -1.
    static int RowOf(const std::string& itemKey);
    // The owned level of a row (one-time rows 0 or 1), read into 0..maximum.
    static int Level(int row);
    static int MaxLevel(int row);
    // The price of the row's next level.
    static int Price(int row);
    // The online item id of the row's next level ("PunchUnlock", "MessiahDuration3").
    static std::string ItemId(int row);
    // The row's window text with every "%b" replaced by its price.
    static std::string WindowText(int row);

    void onFirstFrame() override;
    void onFrame() override;

  private:
    bool Purchase(int row);
    void ShowRow(int row);
    void RefreshBalance();
};

// On each row's buy button: tells the store which button was pressed.
class BuyFromStoreButton : public Component {
  public:
    void Pressed();
};

}  // namespace zb
