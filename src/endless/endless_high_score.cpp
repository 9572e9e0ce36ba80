/*
 * Keeps the best endless score in a prefs record. With the mode open, the instance loads the
 * record into score and saves each better result; with it locked, the object is switched off. The
 * static methods serve callers that cannot know whether an instance exists, and go straight to
 * prefs when there is none.
 */
#include "endless/endless_high_score.hpp"

#include "data/store_data.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

void EndlessHighScore::onCreate() {
    Instance = this;
    // StoreData must have been created first, since a missing store counts as locked.
    if (!StoreData::Instance || !StoreData::Instance->EndlessModeOpen()) {
        object().setLive(false);
        return;
    }
    defaultData = Record().set("Score", score).dump();
    const std::string stored = prefs().readString(kKey);
    if (stored.empty()) return;
    endlessData = Record::parse(stored);
    score = endlessData.getInt("Score");
    SaveEndlessData();
}

void EndlessHighScore::SaveEndlessData() {
    defaultData = Record().set("Score", score).dump();
    endlessData = Record::parse(defaultData);
    prefs().writeString(kKey, endlessData.dump());
}

void EndlessHighScore::OfferResult(int result) {
    // A tie changes nothing and writes nothing.
    if (result <= score) return;
    score = result;
    SaveEndlessData();
}

void EndlessHighScore::OfferEndlessResult(int result) {
    if (Instance) {
        // A switched-off instance drops the result here, without falling through to prefs.
        if (Instance->object().isLive()) Instance->OfferResult(result);
        return;
    }
    if (result <= Record::parse(prefs().readString(kKey)).getInt("Score")) return;
    prefs().writeString(kKey, Record().set("Score", result).dump());
}

int EndlessHighScore::Best() {
    if (Instance && Instance->object().isLive()) return Instance->score;
    return Record::parse(prefs().readString(kKey)).getInt("Score");
}

ZB_COMPONENT(EndlessHighScore, f.field("score", &EndlessHighScore::score)
                                   .message("SaveEndlessData", &EndlessHighScore::SaveEndlessData));

}  // namespace zb
