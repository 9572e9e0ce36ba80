// The Hand of God and the Angel of Books on their own templates: the hand's grab, its carry past
// its distance over a pit until ground is below, and its flight off; the angel pulling only
// books and challahs near it, its distance counted from where its run began; both when the hero
// or the scene is gone; the distances by mode and upgrade level.
#include <gtest/gtest.h>

#include "data/store_data.hpp"
#include "fixtures/hero/hero_scene.hpp"
#include "level/score.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/sprite_animator.hpp"
#include "world/angel_of_books.hpp"
#include "world/book.hpp"
#include "world/hand_of_god.hpp"
#include "world/power_up_distance.hpp"

namespace zb {
namespace {

struct PowerUpScene : test::HeroScene {
    Score* score = nullptr;

    PowerUpScene() { score = &engine.find("MainScripts")->attach<Score>(); }

    float heroX() const { return hero->transform.position().x; }
    HandOfGod* hand() const {
        Object* o = engine.find("HandOfGod(Clone)");
        return o ? o->component<HandOfGod>() : nullptr;
    }
    AngelOfBooks* angel() const {
        Object* o = engine.find("AngelOfBooks(Clone)");
        return o ? o->component<AngelOfBooks>() : nullptr;
    }
    Object& item(const char* prefab, const char* name, Vec3 at) {
        Object* o = engine.spawn(resources::loadPrefab(prefab), at);
        o->name = name;
        return *o;
    }
};

TEST(HandOfGod, GrabsOnItsClipFrameAndCarriesPastItsDistanceOverAPitUntilGroundIsBelow) {
    PowerUpScene s;
    // A second stretch of ground beyond a pit from 3000 to 4000.
    auto& far = s.engine.CreateObject("Ground2");
    far.transform.setPosition({6000, -50, 0});
    far.attach<BoxCollider>().size = {4000, 100, 40};
    s.startRun();
    s.hero->transform.setPosition({1500, 40, 0});
    s.frame();
    s.items->BeginHandOfGod();
    EXPECT_TRUE(s.pc->playerCantDie);
    s.frame();
    HandOfGod* hand = s.hand();
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(hand->HandOfGodDistance, 6000);
    ASSERT_TRUE(hand->hand);
    ASSERT_TRUE(s.frameUntil([&] { return hand->hang; }, 240));
    EXPECT_TRUE(s.pc->hang);
    EXPECT_TRUE(hand->hand->Paused());
    EXPECT_EQ(hand->hand->currentFrame(), 3);  // held on the grab frame
    EXPECT_EQ(s.state(), "Hang");
    // The distance runs out over the pit.
    hand->HandOfGodDistance = 3300 - hand->startDis;
    ASSERT_TRUE(s.frameUntil([&] { return hand->drop; }, 240));
    EXPECT_GT(s.heroX(), 3000);
    EXPECT_LT(s.heroX(), 3600);
    s.frame(20);
    EXPECT_TRUE(s.pc->hang) << "let go over the pit at " << s.heroX();
    EXPECT_FALSE(hand->aboveGround);
    ASSERT_TRUE(s.frameUntil([&] { return hand->finish; }, 240));
    EXPECT_FALSE(s.pc->hang);
    EXPECT_GT(s.heroX(), 3980);
    EXPECT_FALSE(hand->hand->Paused());
    EXPECT_EQ(s.state(), "Dive");
    // The hand flies off and is gone a second later; the hero lands and runs on.
    const float leftAt = hand->transform().position().x;
    s.frame(30);
    ASSERT_NE(s.hand(), nullptr);
    EXPECT_GT(s.hand()->transform().position().x, leftAt + 900);
    s.frame(32);
    EXPECT_EQ(s.hand(), nullptr);
    ASSERT_TRUE(s.frameUntil([&] { return s.grounded(); }, 120));
    EXPECT_GT(s.y(), 0);
}

TEST(HandOfGod, AHandOrAngelOutlivingItsHeroOrSceneDoesNotCrash) {
    for (const char* gone : {"hero", "scene"}) {
        SCOPED_TRACE(gone);
        PowerUpScene s;
        s.startRun();
        s.items->BeginHandOfGod();
        s.items->BeginAngelOfBooks();
        ASSERT_TRUE(s.frameUntil([&] { return s.hand() && s.hand()->hang; }, 240));
        AngelOfBooks* angel = s.angel();
        ASSERT_NE(angel, nullptr);
        angel->AngelOfBooksDistance = -600;  // leaving: its destroy routine is waiting
        s.frame(2);
        s.hand()->drop = true;
        s.engine.destroy(s.hero);
        if (std::string(gone) == "scene") {
            ASSERT_TRUE(s.engine.loadSceneNow(std::string(ZOLBAR_SOURCE_DIR) +
                                              "/tests/fixtures/frame/empty.scene.json"));
        }
        s.frame(120);
        EXPECT_EQ(s.angel(), nullptr);
    }
}

TEST(AngelOfBooks, PullsOnlyBooksAndChallahsWithin400Units) {
    PowerUpScene s;
    s.startRun();
    s.items->BeginAngelOfBooks();
    s.frame();
    AngelOfBooks* angel = s.angel();
    ASSERT_NE(angel, nullptr);
    const Vec3 a = angel->transform().position();
    struct Case {
        const char* prefab;
        const char* name;
        Vec3 offset;  // from the angel
        bool pulled;
    };
    const Case cases[] = {
        {"Prefabs/Level/Book", "Book", {300, 200, 0}, true},
        {"Prefabs/Level/Hala", "Hala", {-200, -300, 0}, true},
        {"Prefabs/Level/Book", "Book", {0, 460, 0}, false},           // its rim beyond the 400
        {"Prefabs/Level/Book", "BookOnShelf", {100, 100, 0}, false},  // named otherwise
        {"Prefabs/Level/Hala", "Hala", {460, 0, 0}, false},
    };
    std::vector<Object*> items;
    for (const Case& c : cases) {
        Vec3 at = a + c.offset;
        at.z = 0;
        items.push_back(&s.item(c.prefab, c.name, at));
    }
    s.frame();
    for (size_t i = 0; i < items.size(); ++i) {
        Vec3 at = a + cases[i].offset;
        at.z = 0;
        const Vec3 now = items[i]->transform.position();
        SCOPED_TRACE(std::string(cases[i].name) + " at " + std::to_string(cases[i].offset.x) +
                     ", " + std::to_string(cases[i].offset.y));
        EXPECT_EQ(now.x != at.x || now.y != at.y, cases[i].pulled);
    }
}

TEST(AngelOfBooks, CollectsWhatItPullsAndLeavesAfterItsDistanceFromWhereItsRunBegan) {
    PowerUpScene s;
    s.startRun();
    for (int i = 0; i < 6; ++i) s.item("Prefabs/Level/Book", "Book", {600.0f + i * 80, 400, 0});
    // Far behind the hero: the run begins only when he is less than 500 units ahead.
    Object* o = s.engine.spawn(s.items->AngelOfBooks, {s.heroX() - 1500, 200, -50});
    AngelOfBooks& angel = *o->component<AngelOfBooks>();
    s.frame();
    EXPECT_FALSE(angel.start);
    angel.AngelOfBooksDistance = 3000;
    float beganAt = 0;
    ASSERT_TRUE(s.frameUntil(
        [&] {
            if (!angel.start) beganAt = angel.transform().position().x;
            return angel.start;
        },
        120));
    EXPECT_GT(angel.startDis, s.heroX() - 1500);
    EXPECT_LT(angel.startDis, s.heroX() - 400);
    EXPECT_NEAR(angel.startDis, beganAt, 40);
    // It flies beside the hero until it is 3500 units past where it began.
    // Beside the hero; then leaving shows as a step far longer than the hero's.
    ASSERT_TRUE(s.frameUntil([&] { return angel.transform().position().x > s.heroX(); }, 300));
    s.frame(30);
    float lastFollowing = angel.transform().position().x;
    ASSERT_TRUE(s.frameUntil(
        [&] {
            const float x = angel.transform().position().x;
            if (x - lastFollowing > 20) return true;
            lastFollowing = x;
            return false;
        },
        600));
    EXPECT_NEAR(lastFollowing - angel.startDis, 3500, 10);
    EXPECT_EQ(s.score->books, 6);
    EXPECT_EQ(s.engine.find("Book"), nullptr);
    s.frame(62);
    EXPECT_EQ(s.angel(), nullptr);
}

TEST(PowerUps, DistancesByModeAndUpgradeLevel) {
    struct Case {
        bool endless;
        int level;
        float hand, angel, messiah;  // a story Messiah rides the scene's length, 2000 here
    };
    const Case cases[] = {
        {false, 5, 6000, 9000, 2000},     {true, 0, 1000, 1500, 3000},     {true, 2, 4000, 6000, 5000},
        {true, 5, 10000, 15000, 10000}, {true, 9, 10000, 15000, 10000}, {true, -1, 1000, 1500, 3000},
    };
    for (const Case& c : cases) {
        test::HeroScene s;
        s.manager->endless = c.endless;
        StoreData& store = s.engine.find("MainScripts")->attach<StoreData>();
        store.HandOfGodDuration(c.level);
        store.MagnetDuration(c.level);
        store.MessiahDuration(c.level);
        EXPECT_FLOAT_EQ(power_up::HandOfGodDistance(), c.hand) << c.endless << " " << c.level;
        EXPECT_FLOAT_EQ(power_up::AngelOfBooksDistance(), c.angel) << c.endless << " " << c.level;
        // The ride takes its length as it begins; the hero controller ends it there.
        s.startRun();
        s.items->BeginMessiahMode();
        EXPECT_FLOAT_EQ(s.items->messiahEndDistance, c.messiah) << c.endless << " " << c.level;
    }
}

}  // namespace
}  // namespace zb
