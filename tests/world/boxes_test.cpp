// Boxes and the items they throw: which move opens which box in which mode, the odds of the
// contents, the level's one kept box, each thrown item's take, and the flying pickups' signed
// take test — on the level's own templates in a small hero scene.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/store_data.hpp"
#include "fixtures/hero/hero_scene.hpp"
#include "level/score.hpp"
#include "platform/camera.hpp"
#include "platform/resources.hpp"
#include "platform/rigidbody.hpp"
#include "platform/screen.hpp"
#include "world/box_random.hpp"
#include "world/flying_pickup.hpp"
#include "world/power_up_box.hpp"
#include "world/thrown_pickup.hpp"

namespace zb {
namespace {

struct BoxScene : test::HeroScene {
    Score* score = nullptr;

    BoxScene() { score = &engine.find("MainScripts")->attach<Score>(); }

    Object* place(const std::string& prefab, Vec3 at) {
        Prefab p = resources::loadPrefab(prefab);
        EXPECT_TRUE(p) << prefab;
        return engine.spawn(p, at);
    }
    static PowerUpBox& boxOf(Object& box) {
        return *box.transform.find("Trigger")->object().component<PowerUpBox>();
    }
    static ThrownPickup& pickupOf(Object& item) {
        return *item.transform.find("Trigger")->object().component<ThrownPickup>();
    }
    int count(const char* name) const {
        int n = 0;
        for (Object* r : engine.roots()) n += r->name == name && !r->isDestroyed();
        return n;
    }
    Vec3 at(const char* name) const {
        Object* o = engine.find(name);
        return o ? o->transform.position() : Vec3{-1, -1, -1};
    }
};

TEST(Boxes, WhichMoveOpensWhichBoxInWhichMode) {
    struct Case {
        const char* box;
        int mode;
        bool kick, slam;
        bool opens;
    };
    const Case cases[] = {
        {"BoxAir", 0, false, false, false},    {"BoxAir", 0, true, false, true},
        {"BoxAir", 0, false, true, false},     {"BoxAir", 1, false, false, true},
        {"BoxGround", 0, false, false, false}, {"BoxGround", 0, false, true, true},
        {"BoxGround", 0, true, false, false},  {"BoxGround", 1, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " mode " + std::to_string(c.mode) +
                     (c.kick ? " kick" : "") + (c.slam ? " slam" : ""));
        BoxScene s;
        Object* box = s.place(std::string("Prefabs/Level/") + c.box, {600, 300, 0});
        EXPECT_EQ(box->tag, "Box");
        s.frame();
        PowerUpBox& b = BoxScene::boxOf(*box);
        ASSERT_EQ(b.Items.size(), 4u);  // a story level: the Messiah may be inside
        s.pc->PlayerMode = c.mode;
        s.body->PlayerKick = c.kick;
        s.body->BoxGroundPunchToFloor = c.slam;
        b.onOverlapBegin(*s.mover);
        b.onOverlapBegin(*s.mover);  // a second touch in the same frame
        const std::string item = b.Items[static_cast<size_t>(b.rand)].tree->value("name", "");
        const std::string clone = item + "(Clone)";
        EXPECT_EQ(b.BoxDestroyed, c.opens);
        EXPECT_EQ(s.count(clone.c_str()), c.opens ? 1 : 0);
        EXPECT_EQ(s.count("BoxExplode(Clone)"), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(s.at(clone.c_str()), (Vec3{800, 300, 0}));
            EXPECT_EQ(s.at("BoxExplode(Clone)"), (Vec3{600, 300, 0}));
        }
        s.frame();
        EXPECT_EQ(s.engine.find(std::string(c.box) + "(Clone)") != nullptr, !c.opens);
    }
}

TEST(Boxes, OnlyTheHeroOpensABoxAndItsTwinOpensOnItsOwn) {
    BoxScene s;
    Object* a = s.place("Prefabs/Level/BoxAir", {600, 300, 0});
    Object* b = s.place("Prefabs/Level/BoxAir", {700, 300, 0});
    s.frame();
    s.body->PlayerKick = true;
    auto& kuzak = s.engine.CreateObject("Kuzak").attach<BoxCollider>();
    BoxScene::boxOf(*a).onOverlapBegin(kuzak);
    EXPECT_FALSE(BoxScene::boxOf(*a).BoxDestroyed);
    BoxScene::boxOf(*a).onOverlapBegin(*s.mover);
    BoxScene::boxOf(*b).onOverlapBegin(*s.mover);
    EXPECT_TRUE(BoxScene::boxOf(*a).BoxDestroyed);
    EXPECT_TRUE(BoxScene::boxOf(*b).BoxDestroyed);
    EXPECT_EQ(s.count("BoxExplode(Clone)"), 2);
}

// A kick that is over before the box is reached leaves it shut; the next pass with a kick
// opens it. The hero's own mover runs through the air box's trigger.
TEST(Boxes, AKickThatEndedEarlyLeavesTheAirBoxShut) {
    BoxScene s;
    Object* box = s.place("Prefabs/Level/BoxAir", {400, 40, 0});
    s.startRun();
    // Held weakly: an opened box removes itself.
    Ref<PowerUpBox> b(BoxScene::boxOf(*box));
    s.body->PlayerKick = false;
    ASSERT_TRUE(s.frameUntil([&] { return s.hero->transform.position().x > 520; }, 120));
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->BoxDestroyed);
    // Back before the box and through it again, this time kicking.
    s.hero->transform.setPosition({250, 40, 0});
    s.frame(2);
    s.body->PlayerKick = true;
    ASSERT_TRUE(s.frameUntil([&] { return !b || b->BoxDestroyed; }, 60));
}

TEST(Boxes, ItemOddsFollowTheMessiahEntry) {
    struct Case {
        bool endless, upgrade;
        size_t entries;
    };
    const Case cases[] = {{false, false, 4}, {true, false, 3}, {true, true, 4}};
    constexpr int kDraws = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.endless ? "endless" : "story") + (c.upgrade ? " upgrade" : ""));
        BoxScene s;
        s.engine.random.seed(11);
        s.manager->endless = c.endless;
        StoreData& store = s.engine.find("MainScripts")->attach<StoreData>();
        store.MessiahChanceInBox(c.upgrade);
        std::vector<Object*> boxes;
        for (int i = 0; i < kDraws; ++i)
            boxes.push_back(s.place("Prefabs/Level/BoxGround", {1000.0f + i * 200, 500, 0}));
        s.frame();
        std::map<std::string, int> drawn;
        for (Object* box : boxes) {
            PowerUpBox& b = BoxScene::boxOf(*box);
            ASSERT_EQ(b.Items.size(), c.entries);
            ++drawn[b.Items[static_cast<size_t>(b.rand)].path];
        }
        EXPECT_EQ(drawn.size(), c.entries);
        EXPECT_EQ(drawn.count("Collect/CollectMessiah"), c.entries == 4 ? 1u : 0u);
        const double expected = static_cast<double>(kDraws) / static_cast<double>(c.entries);
        for (const auto& [path, n] : drawn) EXPECT_NEAR(n, expected, expected * 0.2) << path;
    }
}

TEST(Boxes, TheLevelKeepsOneBox) {
    BoxScene s;
    s.engine.find("MainScripts")->attach<BoxRandom>();
    for (int i = 0; i < 5; ++i) s.place("Prefabs/Level/BoxAir", {500.0f + i * 300, 300, 0});
    s.frame();
    int active = 0;
    for (Object* r : s.engine.roots()) active += r->name == "BoxAir(Clone)" && r->liveSelf();
    EXPECT_EQ(active, 1);

    BoxScene none;  // no box at all: nothing happens
    none.engine.find("MainScripts")->attach<BoxRandom>();
    none.frame();
}

TEST(ThrownPickups, EachTakeCountsOnceAndDoesItsOwnThing) {
    struct Case {
        const char* prefab;
        int mode;
        bool sliding;
        int lives;
        int lifeChange, points;
        const char* effect;  // created where the item was taken
        const char* begun;   // an object the take creates, or empty
    };
    const Case cases[] = {
        {"CollectHollyTorah", 0, false, 4, 1, 0, "HolyToraFx(Clone)", ""},
        {"CollectHollyTorah", 0, false, 5, 0, 250, "HolyToraFx(Clone)", ""},
        {"Bomb", 0, false, 3, -1, 0, "PlayerPunchToFloorEffect(Clone)", ""},
        {"Bomb", 1, false, 3, 0, 0, "PlayerPunchToFloorEffect(Clone)", ""},
        {"CollectAngelOfBooks", 0, false, 3, 0, 250, "PickupEffect(Clone)", "AngelOfBooks(Clone)"},
        {"CollectHandOfGod", 0, false, 3, 0, 250, "PickupEffect(Clone)", "HandOfGod(Clone)"},
        {"CollectMessiah", 0, false, 3, 0, 250, "PickupEffect(Clone)", "MessiahEffect(Clone)"},
        {"CollectMessiah", 0, true, 3, 0, 250, "PickupEffect(Clone)", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefab) + " mode " + std::to_string(c.mode) + " lives " +
                     std::to_string(c.lives) + (c.sliding ? " sliding" : ""));
        BoxScene s;
        s.startRun();
        Object* item = s.place(std::string("Collect/") + c.prefab, {900, 300, 0});
        s.frame();
        if (c.mode == 1) s.items->BeginMessiahMode();
        s.pc->playerIsSlide = c.sliding;
        s.pc->playerCantDie = true;  // the bomb does not ask
        s.score->life = c.lives;
        const int points = s.score->score;
        ThrownPickup& p = BoxScene::pickupOf(*item);
        p.onOverlapBegin(*s.mover);
        p.onOverlapBegin(*s.mover);
        EXPECT_TRUE(p.gotHit);
        EXPECT_EQ(s.score->life - c.lives, c.lifeChange);
        EXPECT_EQ(s.score->score - points, c.points);
        EXPECT_EQ(s.count(c.effect), 1);
        EXPECT_EQ(s.count("Score250(Clone)"), c.points ? 1 : 0);
        if (*c.begun) {
            EXPECT_EQ(s.count(c.begun), 1);
        }
        if (std::string(c.prefab) == "Bomb") {
            EXPECT_EQ(s.state() == "PlayerGotHit", c.mode == 0);
        }
        if (std::string(c.prefab) == "CollectMessiah") {
            EXPECT_EQ(s.pc->PlayerMode, c.sliding ? 0 : 1);
            EXPECT_EQ(s.items->playerIsSlideCollectedMessiah, c.sliding);
        }
        if (std::string(c.prefab) == "CollectHandOfGod") {
            EXPECT_TRUE(s.pc->playerCantDie);
        }
        const std::string name = item->name;
        s.frame();
        EXPECT_EQ(s.engine.find(name), nullptr);
    }
}

// The item leaps out ahead of the opened box, comes to rest on the ground, and the running hero
// takes it by touch without being stopped by it.
TEST(ThrownPickups, AnOpenedBoxThrowsItsItemAheadAndTheRunningHeroTakesIt) {
    BoxScene s;
    Object* box = s.place("Prefabs/Level/BoxAir", {300, 60, 0});
    s.startRun();
    Ref<PowerUpBox> b(BoxScene::boxOf(*box));  // an opened box removes itself
    b->rand = 2;  // the Torah
    s.score->life = 2;
    s.pc->PlayerMode = 1;  // the rider opens it by touch
    ASSERT_TRUE(s.frameUntil([&] { return !b || b->BoxDestroyed; }, 60));
    s.pc->PlayerMode = 0;
    Object* torah = s.engine.find("CollectHollyTorah(Clone)");
    ASSERT_NE(torah, nullptr);
    const float from = torah->transform.position().x;
    s.frame(6);
    EXPECT_GT(torah->transform.position().x, from);
    EXPECT_GT(torah->transform.position().y, 60);
    ASSERT_TRUE(s.frameUntil([&] { return s.score->life == 3; }, 120));
    s.frame();
    EXPECT_EQ(s.engine.find("CollectHollyTorah(Clone)"), nullptr);
    EXPECT_GT(s.pc->PlayerCurrentSpeed, 300);
}

// An item a map places down the track waits for the view to near it before it leaps: leaping as
// the level loads, it would have landed long before the hero got there.
TEST(ThrownPickups, AnItemPlacedAheadLeapsOnlyWhenTheViewNearsIt) {
    BoxScene s;
    Object& camera = *s.engine.find("Main Camera");
    const Rect view = camera.component<Camera>()->view().visibleWorldRect(Screen::size());
    const float ahead = view.x + view.width + ThrownPickup::kLeapReach + 400;
    Object* item = s.place("Collect/CollectMessiah", {ahead, 300, 0});
    s.frame(30);
    EXPECT_FLOAT_EQ(item->transform.position().x, ahead);
    camera.transform.setPosition(camera.transform.position() + Vec3{500, 0, 0});
    s.frame(6);
    EXPECT_GT(item->transform.position().x, ahead + 20);
}

TEST(FlyingPickups, TheTakeTestIsOnSignedDifferences) {
    struct Case {
        Vec3 d;  // item minus hero
        bool taken;
    };
    // Taken when x is below 100 and y below 50, both limits excluded. The sign is kept, so an item
    // far behind or below still counts: -800 passes. Both must hold, so (-300, 200) fails on y.
    const Case cases[] = {
        {{150, 0, 0}, false}, {{100, 0, 0}, false}, {{99, 0, 0}, true},   {{-800, 0, 0}, true},
        {{0, 49, 0}, true},   {{0, 50, 0}, false},  {{0, -600, 0}, true}, {{-300, 200, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FlyingPickup::Reached(c.d), c.taken) << c.d.x << ", " << c.d.y;
}

TEST(FlyingPickups, LaunchedForHalfASecondThenTakenWhenTheHeroComesLevel) {
    struct Case {
        const char* prefab;
        int points, mode;
    };
    for (const Case& c : {Case{"MagenDavid", 250, 1}, Case{"Tfilin", 50, 0}}) {
        SCOPED_TRACE(c.prefab);
        BoxScene s;
        s.startRun();
        Object* item = s.place(std::string("Collect/") + c.prefab, {900, 60, 0});
        // Held weakly: a taken pickup removes itself.
        Ref<FlyingPickup> pickup(*item->component<FlyingPickup>());
        s.frame(3);
        EXPECT_TRUE(pickup->force);
        EXPECT_GT(item->transform.position().y, 60);
        s.frame(30);
        EXPECT_FALSE(pickup->force);
        EXPECT_EQ(s.count((std::string(c.prefab) + "(Clone)").c_str()), 1);
        const int points = s.score->score;
        float lastDistance = 1e9f;
        ASSERT_TRUE(s.frameUntil([&] {
            if (pickup) lastDistance = pickup->distnceToPlayer.x;
            return s.count("PickupEffect(Clone)") == 1;
        }, 240));
        // The last distance seen is a frame before the take, a frame's run short of 100.
        EXPECT_LT(lastDistance, 100 + 380.0f / 60 * 2);
        EXPECT_EQ(s.score->score - points, c.points);
        EXPECT_EQ(s.pc->PlayerMode, c.mode);
        s.frame();
        EXPECT_EQ(s.count((std::string(c.prefab) + "(Clone)").c_str()), 0);
    }
}

}  // namespace
}  // namespace zb
