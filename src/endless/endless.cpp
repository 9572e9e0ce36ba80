/*
 * Builds the endless track ahead of the hero and removes it behind. Endless loads its chunk
 * templates on the first frame, then compares the hero's x with distanceX each frame; a crossing
 * moves the trigger on and may spawn a chunk at the next posX, with its box kept or hidden by
 * chance. EndlessDestroy and the background spawners read the same hero position, so all of them
 * follow one measure of progress.
 */
#include "endless/endless.hpp"

#include <algorithm>
#include <cstdio>

#include "data/game_settings.hpp"
#include "data/store_data.hpp"
#include "input/gui_resize.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"

namespace zb {

namespace {

// The order is shared with PoolFor and with both arrays of pool pointers below: index 0 is easy, 1
// medium, 2 hard. Changing one alone would mix up the difficulties.
constexpr std::array<const char*, 3> kPools{"Easy", "Medi", "Hard"};

// Searches depth first, starting with the root itself, and returns the first match or nullptr.
Object* findTagged(Object& root, std::string_view tag) {
    if (root.hasTag(tag)) return &root;
    for (Object* child : root.children())
        if (Object* found = findTagged(*child, tag)) return found;
    return nullptr;
}

}  // namespace

float EndlessHeroX() {
    if (Player::Instance) return Player::Instance->transform().position().x;
    if (PlayerController::Instance) return PlayerController::Instance->transform().position().x;
    // A scene whose hero carries neither (a bare stand-in) is followed by its name.
    if (Engine* e = Engine::currentOrNull())
        if (Object* hero = e->find("Player")) return hero->transform.position().x;
    return 0;
}

std::string Endless::ChunkPath(const std::string& pool, int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", number);
    return "Prefabs/Endless/4_" + pool + "_" + digits;
}

int Endless::PoolFor(float heroX) {
    // The fraction is cut off before comparing, so 10000.9 is still easy and 10001 is medium.
    const int x = static_cast<int>(heroX);
    if (x <= 10000) return 0;
    if (x <= 20000) return 1;
    return 2;
}

void Endless::onCreate() { Instance = this; }

void Endless::onFirstFrame() {
    Engine& e = engine();
    if (Object* player = e.find("Player")) PlayerControllerScript = player->component<PlayerController>();
    if (Object* hit = e.find("GUI/HitButton")) HitBtn = hit->component<GuiResize>();

    const StoreData* store = StoreData::Instance.get();
    // Without a store every move counts as locked.
    const bool punch = store && store->PunchUnlock();
    const bool kick = store && store->KickUnlock();
    const bool megaPunch = store && store->MegaPunchUnlock();
    if (PlayerControllerScript) {
        PlayerControllerScript->punchEnabled = punch;
        PlayerControllerScript->kickEnabled = kick;
        PlayerControllerScript->punchToFloorEnabled = megaPunch;
    }
    // One unlocked move is enough to enable the hit button.
    if (HitBtn) HitBtn->btnEnable = punch || kick || megaPunch;

    std::array<std::array<Prefab, kPoolSize>*, 3> pools{&easy, &medi, &hard};
    for (size_t p = 0; p < pools.size(); ++p)
        for (int i = 0; i < kPoolSize; ++i) {
            // File numbers start at 1, so slot 0 holds "_01" and slot 14 holds "_15".
            const std::string path = ChunkPath(kPools[p], i + 1);
            (*pools[p])[static_cast<size_t>(i)] = resources::loadPrefab(path, false);
            if (!(*pools[p])[static_cast<size_t>(i)]) log::error("Endless chunk {} did not load; it is left out", path);
        }

    if (GameSettings::Instance) GameSettings::Instance->StartLevelAudio(1);
}

const Prefab* Endless::Draw(int pool) {
    // A pool whose templates all failed borrows the next easier one, so placement never stops.
    std::array<std::array<Prefab, kPoolSize>*, 3> pools{&easy, &medi, &hard};
    for (int p = pool; p >= 0; --p) {
        auto& chosen = *pools[static_cast<size_t>(p)];
        std::vector<const Prefab*> loaded;
        for (const Prefab& t : chosen)
            if (t) loaded.push_back(&t);
        if (loaded.empty()) continue;
        // The draw is over all slots, loaded or not. If slot 7 is the only empty one and is drawn,
        // 7 % 14 picks entry 7 of the loaded list, which is slot 8.
        const int index = engine().random.Range(0, kPoolSize);
        if (chosen[static_cast<size_t>(index)]) return &chosen[static_cast<size_t>(index)];
        return loaded[static_cast<size_t>(index) % loaded.size()];
    }
    return nullptr;
}

void Endless::onFrame() {
    playerDistance = EndlessHeroX();
    // A crossing takes two frames. At x 501 a chunk is handled, distanceX becomes 2000 and toggle
    // is set; the first frame past 2000 only clears toggle, and the next one places again.
    if (playerDistance > static_cast<float>(distanceX) && !toggle) PlaceChunk();
    if (playerDistance > static_cast<float>(distanceX) && toggle) toggle = false;
}

void Endless::PlaceChunk() {
    // The trigger moves on before the lead check, so a skipped placement still uses it up and the
    // next try comes 1500 units later.
    distanceX += kTriggerStep;
    toggle = true;
    // Measures how far ahead the new chunk would start. With posX 4800 and the hero at 5010, 6400
    // - 5010 = 1390, so it is placed at 6400. The lead grows by about 100 per trigger until it
    // passes the limit.
    if (static_cast<float>(posX + kChunkLength) - playerDistance > static_cast<float>(kMostAhead)) return;
    posX += kChunkLength;
    const Prefab* chunk = Draw(PoolFor(playerDistance));
    if (!chunk) return;
    Object* placed = engine().spawn(*chunk, {static_cast<float>(posX), 0, 0}, transform().rotation());
    Box = placed ? findTagged(*placed, "Box") : nullptr;
    if (!Box) {
        log::warning("Endless chunk at {} has no box", posX);
        return;
    }
    const int level = StoreData::Instance ? StoreData::Instance->BoxAppearanceDuration() : 0;
    // Each level takes 5 off the range: level 0 gives 30, level 3 gives 15 and level 5 gives 5.
    // The box stays live only when 0 is drawn, so a smaller range shows boxes more often. The
    // clamp keeps the range from reaching 0.
    BoxAppearanceDuration = 30 - 5 * std::clamp(level, 0, 5);
    randAppearance = engine().random.Range(0, BoxAppearanceDuration);
    if (randAppearance != 0) Box->setLive(false);
    Box->tag = "Untagged";
}

void EndlessDestroy::onFrame() {
    // The distance is signed, so an object ahead of the hero gives a negative value and stays. One
    // at 1600 goes once the hero is past 5600 with the default distance.
    distanceX = EndlessHeroX() - transform().position().x;
    if (distanceX > static_cast<float>(destroyDistance)) engine().destroy(&object());
}

void EndlessParallaxBack::onFirstFrame() {
    parentParallax = engine().find(parentName_);
    parallax = resources::loadPrefab(templatePath_);
}

void EndlessParallaxBack::onFrame() {
    // Uses the same two-frame trigger as Endless, but without a limit on the lead.
    if (EndlessHeroX() > static_cast<float>(distanceX) && !toggle) {
        distanceX += triggerStep_;
        posX += kPositionStep;
        toggle = true;
        if (parallax) {
            Object* piece = engine().spawn(parallax);
            if (piece && parentParallax) {
                piece->transform.setParent(&parentParallax->transform, false);
                // Set after parenting, so posX counts within the parent layer and not in the
                // world.
                piece->transform.localPosition = {static_cast<float>(posX), 0, 0};
            }
        }
    }
    if (EndlessHeroX() > static_cast<float>(distanceX) && toggle) toggle = false;
}

ZB_COMPONENT(Endless, f.field("posX", &Endless::posX)
                          .field("distanceX", &Endless::distanceX)
                          .field("toggle", &Endless::toggle)
                          .field("BoxAppearanceDuration", &Endless::BoxAppearanceDuration)
                          .field("randAppearance", &Endless::randAppearance));
ZB_COMPONENT(EndlessDestroy, f.field("destroyDistance", &EndlessDestroy::destroyDistance));
ZB_COMPONENT(EndlessParallaxBack1, );
ZB_COMPONENT(EndlessParallaxBack2, );

}  // namespace zb
