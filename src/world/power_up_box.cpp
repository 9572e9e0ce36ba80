/*
 * Chooses a box's content when the box starts and releases it when the hero opens the box. The
 * first frame loads the allowed item prefabs and draws an index into them; a later overlap with
 * the player asks the derived box whether its move is under way, then spawns the drawn item and
 * the burst and destroys the box.
 */
#include "world/power_up_box.hpp"

#include "data/sound.hpp"
#include "data/store_data.hpp"
#include "level/manager.hpp"
#include "level/player_controller.hpp"
#include "platform/colliders.hpp"
#include "platform/engine.hpp"
#include "platform/resources.hpp"

namespace zb {

std::vector<std::string> PowerUpBox::ItemPaths(bool messiahAllowed) {
    std::vector<std::string> paths{"Collect/Bomb", "Collect/CollectAngelOfBooks",
                                   "Collect/CollectHollyTorah"};
    // Appending last keeps indices 0 to 2 on the same items whether or not the Messiah is allowed.
    if (messiahAllowed) paths.emplace_back("Collect/CollectMessiah");
    return paths;
}

void PowerUpBox::onFirstFrame() {
    BoxDestroyed = false;
    const bool endless = Manager::Instance && Manager::Instance->endless;
    // Story levels allow the Messiah without asking the store. In the endless mode a missing
    // StoreData counts as not allowed.
    const bool messiah =
        !endless || (StoreData::Instance && StoreData::Instance->MessiahChanceInBox());
    Items.clear();
    for (const std::string& path : ItemPaths(messiah)) Items.push_back(resources::loadPrefab(path));
    rand = engine().random.Range(0, static_cast<int>(Items.size()));
    BoxExplode = resources::loadPrefab("PrefabEffects/BoxExplode");
    // A trigger without a parent is its own box, so open() has an object to destroy either way.
    Box = object().parent() ? object().parent() : &object();
}

void PowerUpBox::onOverlapBegin(Collider& other) {
    if (BoxDestroyed || other.object().name != "Player") return;
    if (!PlayerController::Instance) return;
    if (Opens(PlayerController::Instance->PlayerMode, moveUnderWay())) open();
}

void PowerUpBox::open() {
    // Set before anything is spawned, so another overlap cannot throw out a second item.
    BoxDestroyed = true;
    const Vec3 p = transform().position();
    const Quat q = transform().rotation();
    // A bad index or a prefab that did not load costs only the item; the burst, the sound and the
    // destruction still follow.
    if (rand >= 0 && rand < static_cast<int>(Items.size()) && Items[static_cast<size_t>(rand)])
        engine().spawn(Items[static_cast<size_t>(rand)], {p.x + kItemAhead, p.y, 0}, q);
    if (BoxExplode) engine().spawn(BoxExplode, {p.x, p.y, 0}, q);
    if (Sound::Instance) Sound::Instance->PlayAudioBreak();
    engine().destroy(Box.get());
}

}  // namespace zb
