// The time machine's zones on the level's own prefabs: each reacts to the hero only and on every
// entry; the machine starts up and then shakes; the door takes the hero and shows its effect;
// the Hand of God zone needs a hand; a hero running in, or carried in by the hand, meets the
// level's end before the door.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/level_progress.hpp"
#include "fixtures/hero/hero_scene.hpp"
#include "input/game_camera.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/sprite_animator.hpp"
#include "world/hand_of_god.hpp"
#include "world/time_machine_door.hpp"
#include "world/time_machine_end.hpp"
#include "world/time_machine_hand_of_god_trigger.hpp"

namespace zb {
namespace {

using test::HeroScene;

constexpr float kMachineX = 1500;

struct TimeMachineScene : HeroScene {
    GameCamera* camera = nullptr;
    Object* machine = nullptr;
    TimeMachineEnd* end = nullptr;
    TimeMachineDoor* door = nullptr;
    TimeMachineHandOfGodTrigger* handZone = nullptr;
    Object* stranger = nullptr;

    TimeMachineScene() {
        camera = &engine.find("Main Camera")->attach<GameCamera>();
        machine = place("TimeMachine", kMachineX, 0, -20);
        end = machine->component<TimeMachineEnd>();
        handZone = place("TimeMachineHandOfGod", kMachineX - 600, 300, 0)
                       ->component<TimeMachineHandOfGodTrigger>();
        door = place("TimeMachineDoor", kMachineX + 30, 300, 0)->component<TimeMachineDoor>();
        stranger = &engine.CreateObject("Kuzak");
    }
    Object* place(const char* prefab, float x, float y, float z) {
        Prefab p = resources::loadPrefab(std::string("Prefabs/Level/") + prefab);
        return engine.spawn(p, {x, y, z});
    }

    Animator& machineAnim() const { return *machine->component<Animator>(); }
    Animator& doorAnim() const {
        return *machine->transform.find("TimeMachineAnimator")
                    ->object()
                    .component<Animator>();
    }
    Object& effect() const {
        return machine->transform.find("TimeMachineEffect")->object();
    }
    bool effectShown() const { return effect().component<SpriteRenderer>()->enabled; }
};

TEST(TimeMachine, PrefabsCarryTheirZonesAndTheDoorFindsItsPartsAndHidesTheEffect) {
    TimeMachineScene s;
    ASSERT_NE(s.end, nullptr);
    ASSERT_NE(s.door, nullptr);
    ASSERT_NE(s.handZone, nullptr);
    s.effect().component<SpriteRenderer>()->enabled = true;
    s.frame();
    EXPECT_EQ(s.end->TimeMachine.get(), &s.machineAnim());
    EXPECT_EQ(s.door->Door.get(), &s.doorAnim());
    EXPECT_EQ(s.door->Effect.get(), &s.effect());
    EXPECT_EQ(s.door->EffectAnim.get(), s.effect().component<SpriteAnimator>());
    EXPECT_FALSE(s.effectShown());
    EXPECT_FALSE(s.door->EffectAnim->Playing());
    EXPECT_EQ(s.doorAnim().currentStateName(), "Open");
    EXPECT_EQ(s.machineAnim().currentStateName(), "Idle");
}

TEST(TimeMachine, TheMachineZoneStopsJumpAndZoomForTheHeroOnlyAndOnEveryEntry) {
    TimeMachineScene s;
    s.frame();
    auto zoomRequests = [&] {
        return s.camera->zoomIn || s.camera->zoomOut || s.camera->zoomInFromZone ||
               s.camera->zoomOutFromZone;
    };
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        s.machineAnim().Play("Idle");
        s.pc->disableKeysJump = false;
        s.camera->zoomIn = s.camera->zoomOut = true;
        s.camera->zoomInFromZone = s.camera->zoomOutFromZone = true;
        s.end->Enter(*s.stranger);
        EXPECT_EQ(s.machineAnim().currentStateName(), "Idle");
        EXPECT_FALSE(s.pc->disableKeysJump);
        EXPECT_TRUE(zoomRequests());
        s.end->Enter(*s.hero);
        EXPECT_EQ(s.machineAnim().currentStateName(), "Timemachine");
        EXPECT_TRUE(s.pc->disableKeysJump);
        EXPECT_FALSE(zoomRequests());
    }
    // The start-up clip's last frame calls StartDoorLoop: the machine shakes on.
    s.frame(70);
    EXPECT_EQ(s.machineAnim().currentStateName(), "TimemachineDoorClosesLoop");
}

TEST(TimeMachine, TheDoorTakesTheHeroAndShowsTheEffectOnEveryEntry) {
    TimeMachineScene s;
    s.frame();
    for (int entry = 0; entry < 2; ++entry) {
        SCOPED_TRACE(entry);
        s.hero->setLive(true);
        s.doorAnim().Play("Open");
        s.effect().component<SpriteRenderer>()->enabled = false;
        s.door->EffectAnim->Stop();
        s.door->Enter(*s.stranger);
        EXPECT_TRUE(s.hero->liveSelf());
        EXPECT_FALSE(s.effectShown());
        s.door->Enter(*s.hero);
        EXPECT_EQ(s.doorAnim().currentStateName(), "TimemachineDoorClose");
        EXPECT_FALSE(s.hero->liveSelf());
        EXPECT_TRUE(s.effectShown());
        EXPECT_TRUE(s.door->EffectAnim->Playing());
    }
    // The effect runs through its frames.
    const std::string first = s.door->EffectAnim->currentSprite();
    s.frame(8);
    EXPECT_NE(s.door->EffectAnim->currentSprite(), first);
}

TEST(TimeMachine, TheHandOfGodZoneDropsAHandMadeFromItsTemplateAndElseDoesNothing) {
    TimeMachineScene s;
    s.frame();
    {
        log::Capture cap;
        s.handZone->Enter(*s.hero);  // no hand at all
        Object& bare = s.engine.CreateObject("HandOfGod(Clone)");
        s.handZone->Enter(*s.hero);  // a hand object without the hand's component
        EXPECT_FALSE(s.handZone->hand);
        EXPECT_TRUE(cap.lines().empty()) << cap.lines().front();
        s.engine.destroy(&bare);
        s.frame();
    }
    s.items->BeginHandOfGod();
    s.frame();
    auto* hand = s.engine.find("HandOfGod(Clone)")->component<HandOfGod>();
    s.handZone->Enter(*s.stranger);
    EXPECT_FALSE(hand->drop);
    s.handZone->Enter(*s.hero);
    EXPECT_TRUE(hand->drop);
    EXPECT_EQ(s.handZone->hand.get(), hand);
    hand->drop = false;
    s.handZone->Enter(*s.hero);
    EXPECT_TRUE(hand->drop);
}

// Carried at the hand's depth, the hero is let go in the deep zone before the machine, lands,
// and meets the level's end like a hero who ran in.
TEST(TimeMachine, AHeroCarriedByTheHandOfGodIsLetGoAndStillFinishesTheLevel) {
    TimeMachineScene s;
    s.place("EndTrigger", kMachineX, 300, 0);
    auto& wall = s.engine.CreateObject("TimeMachineBack");
    wall.transform.setPosition({kMachineX + 70, 300, 0});
    wall.attach<BoxCollider>().size = {60, 600, 40};
    s.startRun();
    s.items->BeginHandOfGod();
    s.frame();
    auto* hand = s.engine.find("HandOfGod(Clone)")->component<HandOfGod>();
    ASSERT_TRUE(s.frameUntil([&] { return hand->hang; }, 240));
    ASSERT_LT(s.hero->transform.position().x, kMachineX - 700);
    const std::string unlock = progress::LevelKey(s.manager->CurrentLevel + 1);
    ASSERT_TRUE(s.frameUntil([&] { return hand->finish; }, 240));
    EXPECT_FALSE(s.pc->hang);
    EXPECT_LT(s.hero->transform.position().x, kMachineX);
    ASSERT_TRUE(s.frameUntil([&] { return !s.hero->liveSelf(); }, 400));
    EXPECT_TRUE(s.engine.service<Prefs>()->has(unlock));
    EXPECT_TRUE(s.effectShown());
}

// A hand that grabs the hero past the release zone still carries him, out of the track's plane,
// through the level's end and into the machine.
TEST(TimeMachine, AHeroGrabbedPastTheReleaseZoneIsCarriedIntoTheMachine) {
    TimeMachineScene s;
    s.place("EndTrigger", kMachineX, 300, 0);
    s.startRun();
    s.hero->transform.setPosition({kMachineX - 520, 40, 0});
    s.frame();
    s.items->BeginHandOfGod();
    s.frame();
    auto* hand = s.engine.find("HandOfGod(Clone)")->component<HandOfGod>();
    ASSERT_TRUE(s.frameUntil([&] { return hand->hang; }, 240));
    const std::string unlock = progress::LevelKey(s.manager->CurrentLevel + 1);
    ASSERT_TRUE(s.frameUntil([&] { return !s.hero->liveSelf(); }, 240))
        << "carried on to " << s.hero->transform.position().x;
    EXPECT_TRUE(s.engine.service<Prefs>()->has(unlock));
    EXPECT_NEAR(s.hero->transform.position().x, kMachineX + 30, 40);
}

TEST(TimeMachine, AHeroRunningInFinishesTheLevelThenVanishesBehindTheDoor) {
    TimeMachineScene s;
    // As the levels place them: the level's end at the machine, the back wall behind the door.
    s.place("EndTrigger", kMachineX, 300, 0);
    auto& wall = s.engine.CreateObject("TimeMachineBack");
    wall.transform.setPosition({kMachineX + 70, 300, 0});
    wall.attach<BoxCollider>().size = {60, 600, 40};
    s.startRun();
    const std::string unlock = progress::LevelKey(s.manager->CurrentLevel + 1);
    bool unlockedWhileThere = false;
    ASSERT_TRUE(s.frameUntil(
        [&] {
            if (s.hero->liveSelf() && s.engine.service<Prefs>()->has(unlock))
                unlockedWhileThere = true;
            return !s.hero->liveSelf();
        },
        400));
    EXPECT_TRUE(unlockedWhileThere);
    EXPECT_TRUE(s.pc->disableKeysJump);
    EXPECT_NEAR(s.hero->transform.position().x, kMachineX, 15);
    EXPECT_EQ(s.doorAnim().currentStateName(), "TimemachineDoorClose");
    EXPECT_TRUE(s.effectShown());
}

}  // namespace
}  // namespace zb
