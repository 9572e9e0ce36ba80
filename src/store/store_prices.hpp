// StorePrices: the price table of the upgrade store, the store's window texts and the power-up
// distances the endless mode buys. One per scene that needs it; scenes may override any value.
#pragma once

#include <string>
#include <vector>

#include "platform/object.hpp"

namespace zb {

class StorePrices : public Component {
  public:
    static inline Ref<StorePrices> Instance;

    int priceOpenLevel = 500;  // kept for a level unlock that no screen offers yet
    int priceBuyEndlessMode = 1000;
    int priceUnlockPunch = 500;
    int priceUnlockMegaPunch = 750;
    int priceUnlockKick = 750;
    int priceMessiahChanceInBox = 500;
    // Indexed by the owned level: the price of the next one.
    std::vector<int> priceMessiahDuration{250, 500, 750, 1000, 1500};
    std::vector<int> priceMagnetDuration{250, 500, 750, 1000, 1500};
    std::vector<int> priceHandOfGodDuration{250, 500, 750, 1000, 1500};
    std::vector<int> priceTotalLives{0, 1500, 3000};
    std::vector<int> priceBoxAppearanceDuration{500, 750, 1000, 1500, 2500};

    std::string textOpenLevel = "Unlock Level for 500 Books";
    std::string textCantBuyItem = "Not enough Books!";
    std::string textEndlessOpen = "Would you like to pay 1000 books to open Endless Mode?";
    std::string textAskEndlessModeBody = "Chochem, I see you got over 1000 books, unlock endless mode?";
    // "%b" stands for the price.
    std::string textUnlockPunch = "Unlock Punch for %b Books";
    std::string textUnlockMegaPunch = "Unlock MegaPunch for %b Books";
    std::string textUnlockKick = "Unlock Kick for %b Books";
    std::string textMessiahChanceInBox = "Enable Messiah Mode Chance In Boxes for %b Books";
    std::string textMessiahDuration = "Increase Messiah Mode Duration for %b Books";
    std::string textMagnetDuration = "Increase Magnet Duration for %b Books";
    std::string textHandOfGod = "Increase Hand Of God duration for %b Books";
    std::string textTotalLives = "Increase Maximum Life by 1 for %b Books";
    std::string textBoxAppearanceDuration = "Increase Box Appearance Duration for %b Books";

    // World units, indexed by the bought magnet, Hand of God and Messiah levels 0-5 (endless
    // mode). A story level's Messiah ride is the scene's own length.
    std::vector<int> distanceEndlessMagnet{1500, 3000, 6000, 9000, 12000, 15000};
    std::vector<int> distanceEndlessHandOfGod{1000, 2000, 4000, 6000, 8000, 10000};
    std::vector<int> distanceEndlessMessiah{3000, 4000, 5000, 6000, 8000, 10000};
    int distanceRegularMagnet = 9000;
    int distanceRegularHandOfGod = 6000;

    // The scene's table, or the defaults where the scene has none.
    static const StorePrices& Current();

    // The entry of `table` for `level`: a level past the end (a hand-edited or newer record)
    // reads as the last entry, a negative one as the first; an empty table gives 0.
    static int At(const std::vector<int>& table, int level);

    void onCreate() override { Instance = this; }
};

}  // namespace zb
