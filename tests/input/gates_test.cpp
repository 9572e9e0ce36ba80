// Tutorial gates: each enables its move when the hero, and only the hero, passes; a gate stays
// armed; the forced axis keeps an object on the ground plane.
#include <gtest/gtest.h>

#include <functional>

#include "controls_fixture.hpp"
#include "input/enable_double_jump.hpp"
#include "input/enable_hit.hpp"
#include "input/enable_jump.hpp"
#include "input/enable_kick.hpp"
#include "input/enable_punch_to_floor.hpp"
#include "input/enable_slide.hpp"
#include "input/gui_buttons_slide.hpp"
#include "input/script_force_axis.hpp"
#include "platform/character_mover.hpp"
#include "platform/colliders.hpp"

namespace zb::test {
namespace {

using Gates = ControlsTest;

// Runs every gate through the same sequence: clear all effects, send in a stranger, send in the
// hero, clear again and send the hero in a second time. Enter is called directly with no frames in
// between, so what is checked is the request a gate makes, not the buttons' movement.
TEST_F(Gates, EachGateEnablesItsMoveForThePlayerOnly) {
    loadGui();
    PlayerController& pc = addHero();
    frames(1);
    Object& hero = *engine.find("Player");
    // Only the capital letter differs from the hero's name, so the match has to be case-sensitive.
    Object& stranger = engine.CreateObject("player");
    // add returns the common base so that one loop can drive every gate, and enabled reads the
    // live state each time it is called.
    struct Case {
        const char* gate;
        std::function<PlayerTrigger&(Object&)> add;
        std::function<bool()> enabled;
    };
    // Holds a reference to the controller's flag, not a copy, so pc must outlive the table.
    auto flag = [](bool& b) { return [&b] { return b; }; };
    // A button counts as enabled only when it is both available and asked to slide in.
    auto button = [this](const char* path) {
        return [this, path] {
            GuiResize& r = this->button(path);
            return r.btnEnable && r.slideUp;
        };
    };
    auto both = [](std::function<bool()> a, std::function<bool()> b) {
        return [a, b] { return a() && b(); };
    };
    // Jump and slide act on their button, double jump, kick and punch to floor on a controller
    // flag, and hit needs both.
    const Case cases[] = {
        {"EnableJump", [](Object& o) -> PlayerTrigger& { return o.attach<EnableJump>(); },
         button("GUI/JumpButton")},
        {"EnableSlide",
         [](Object& o) -> PlayerTrigger& { return o.attach<EnableSlide>(); },
         button("GUI/SlideButton")},
        {"EnableHit", [](Object& o) -> PlayerTrigger& { return o.attach<EnableHit>(); },
         both(button("GUI/HitButton"), flag(pc.punchEnabled))},
        {"EnableDoubleJump",
         [](Object& o) -> PlayerTrigger& { return o.attach<EnableDoubleJump>(); },
         flag(pc.doubleJumpEnabled)},
        {"EnableKick", [](Object& o) -> PlayerTrigger& { return o.attach<EnableKick>(); },
         flag(pc.kickEnabled)},
        {"EnablePunchToFloor",
         [](Object& o) -> PlayerTrigger& { return o.attach<EnablePunchToFloor>(); },
         flag(pc.punchToFloorEnabled)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gate);
        // Without this reset, effects left by an earlier gate could satisfy a later row.
        pc.punchEnabled = pc.doubleJumpEnabled = pc.kickEnabled = pc.punchToFloorEnabled = false;
        for (const char* p : {"GUI/JumpButton", "GUI/SlideButton", "GUI/HitButton"}) {
            this->button(p).btnEnable = false;
            this->button(p).slideUp = false;
        }
        PlayerTrigger& gate = c.add(engine.CreateObject(c.gate));
        gate.Enter(stranger);
        EXPECT_FALSE(c.enabled());
        gate.Enter(hero);
        EXPECT_TRUE(c.enabled());
        // Still armed: a second pass repeats the effect.
        pc.punchEnabled = pc.doubleJumpEnabled = pc.kickEnabled = pc.punchToFloorEnabled = false;
        // Clearing slideUp alone is enough to make the button check false again, so btnEnable can
        // stay set.
        for (const char* p : {"GUI/JumpButton", "GUI/SlideButton", "GUI/HitButton"})
            this->button(p).slideUp = false;
        gate.Enter(hero);
        EXPECT_TRUE(c.enabled());
    }
}

// Placed in a level, a gate fires on every entry of the hero's collider, each pass once.
TEST_F(Gates, GateZoneFiresOnEachEntryOfTheHero) {
    loadGui();
    PlayerController& pc = addHero();
    Object& hero = *engine.find("Player");
    // The zone reacts to the hero's collider, so unlike the test above he needs a body that can be
    // moved into it.
    hero.attach<CharacterMover>();
    Object& gate = engine.CreateObject("KickGate");
    gate.transform.localPosition = {300, 0, 0};
    auto& zone = gate.attach<BoxCollider>();
    zone.size = {50, 400, 40};
    zone.isTrigger = true;
    gate.attach<EnableKick>();
    // Reads the flag while the hero is still inside, then takes him out again, so that the next
    // call is a new entry. The two frames after each move give the engine time to report the
    // contact.
    auto pass = [&] {
        pc.kickEnabled = false;
        hero.component<CharacterMover>()->move({300, 0, 0});
        frames(2);
        const bool enabled = pc.kickEnabled;
        hero.component<CharacterMover>()->move({-300, 0, 0});
        frames(2);
        return enabled;
    };
    frames(1);
    EXPECT_TRUE(pass());
    EXPECT_TRUE(pass());  // still armed
    // The last pass left the flag set, so it is cleared before checking that nothing sets it from
    // outside.
    pc.kickEnabled = false;
    frames(3);
    EXPECT_FALSE(pc.kickEnabled);  // standing outside does nothing
}

// One frame takes the height from 35 to 0 and leaves x and z exactly as they were.
TEST(ScriptForceAxis, KeepsHeightZero) {
    Engine engine;
    Object& o = engine.CreateObject("Hay");
    o.transform.localPosition = {120, 35, 8};
    o.attach<ScriptForceAxis>();
    engine.frame(1.0f / 60);
    EXPECT_EQ(o.transform.position(), (Vec3{120, 0, 8}));
}

}  // namespace
}  // namespace zb::test
