// EndlessHighScore: the best endless result, kept as the "EndlessData" record ({"Score": "250"}).
// Asleep while the endless mode is locked.
#pragma once

#include <string>

#include "core/record.hpp"
#include "platform/object.hpp"

namespace zb {

class EndlessHighScore : public Component {
  public:
    static inline Ref<EndlessHighScore> Instance;
    static constexpr const char* kKey = "EndlessData";

    int score = 0;
    Record endlessData;
    std::string defaultData;

    int EndlessScore() const { return score; }
    void EndlessScore(int v) { score = v; }

    // Writes the record of `score` under "EndlessData".
    void SaveEndlessData();
    // The end of an endless run: a result strictly above the best replaces it and is saved.
    void OfferResult(int result);
    // The same for a level manager that ends an endless run: the scene's high score takes the
    // result; a scene without one still keeps the best in the same record, and one whose high
    // score sleeps (the mode is locked) records nothing.
    static void OfferEndlessResult(int result);
    // The best result as kept now: the scene's high score when it is awake, else the record.
    static int Best();

    void onCreate() override;
};

}  // namespace zb
