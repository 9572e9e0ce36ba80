// The rabbi's pop-up: it does not open for a rising hero, holds the hero and hides the HUD while
// it shows, cannot be closed in its first second, and then closes on a tap, a click or space.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "level/player_controller.hpp"
#include "menu_world.hpp"
#include "menus/pop_up_trigger.hpp"
#include "platform/loader.hpp"

namespace zb {
namespace {

using test::MenuWorld;

// Drives a PopUpTrigger by calling Enter directly and reads the outcome from the scene's live
// flags and the hero's run and PopUp fields. The constructor needs its order: scene, hero, zone
// lookup, then one frame before any entry. Cases let time pass with w.run, given in seconds, and
// post input that they follow with a frame before checking. The last two cases do without this
// fixture: one attaches a zone that names no pop-up, the other walks the level template as plain
// JSON.
struct PopUpLevel {
    MenuWorld w;
    PlayerController* hero = nullptr;
    Object* heroObject = nullptr;
    PopUpTrigger* zone = nullptr;

    PopUpLevel() {
        // EXPECT is used because gtest's ASSERT macros return from the function, which a
        // constructor does not allow.
        EXPECT_TRUE(w.load("PopUpLevel"));
        heroObject = &w.engine->CreateObject("Player");
        hero = &heroObject->attach<PlayerController>();
        hero->enabled = false;  // the test moves the hero's state itself
        hero->run = true;
        zone = w.find("Zone1")->component<PopUpTrigger>();
        w.frame();
    }
    bool showing() const { return w.find("PopUp1")->liveSelf(); }
    // True only when all five parts are live, so a false result tells that at least one is hidden,
    // not that all are.
    bool hudShown() const {
        for (const char* part : {"GUI", "PowerBar", "Score", "Books", "Halas"})
            if (!w.find(part)->liveSelf()) return false;
        return true;
    }
    void enter() { zone->Enter(*heroObject); }
};

TEST(PopUpTrigger, ARisingHeroPassesTheZone) {
    PopUpLevel l;
    EXPECT_FALSE(l.showing()) << "hidden until the hero comes";
    // The controller is disabled, so this value still stands when the zone looks at it.
    l.hero->jumpDirection = 1;
    l.enter();
    EXPECT_FALSE(l.showing());
    EXPECT_TRUE(l.hero->run);
    EXPECT_FALSE(l.hero->PopUp);
    EXPECT_TRUE(l.hudShown());
}

TEST(PopUpTrigger, HoldsTheHeroAndDropsInTheWindowAndTheRabbi) {
    PopUpLevel l;
    l.enter();
    EXPECT_TRUE(l.showing());
    EXPECT_FALSE(l.hero->run);
    EXPECT_TRUE(l.hero->PopUp);
    EXPECT_FALSE(l.hudShown());
    // Two seconds leave both slides time to come to rest, so the positions can be compared with
    // the trigger's own end values.
    l.w.run(2);
    EXPECT_FLOAT_EQ(l.w.find("PopUp1/Window")->transform.localPosition.y, PopUpTrigger::kWindowOpenY);
    EXPECT_FLOAT_EQ(l.w.find("PopUp1/Rabbi")->transform.localPosition.x, PopUpTrigger::kRabbiOpenX);
}

TEST(PopUpTrigger, ClosesOnlyAfterItsFirstSecond) {
    struct Input {
        const char* name;
        // One function posts both halves of a press; `down` picks the press or the release.
        std::function<void(InputState&, bool down)> press;
    };
    const Input inputs[] = {
        {"a touch", [](InputState& in, bool down) {
             in.postTouch(0, down ? TouchPhase::Began : TouchPhase::Ended, 300, 300);
         }},
        {"the mouse button", [](InputState& in, bool down) {
             in.postMouseButton(MouseButton::Left, down, 300, 300);
         }},
        {"the space key", [](InputState& in, bool down) { in.postKey("space", down); }},
    };
    for (const Input& input : inputs) {
        SCOPED_TRACE(input.name);
        PopUpLevel l;
        l.enter();
        // The first press falls about 0.5 s after the entry, inside the locked second. The later
        // wait of 0.6 s brings the second press to just over 1.1 s, outside it.
        l.w.run(0.5f);
        input.press(*l.w.input, true);
        l.w.frame();
        // Without this release the input would still be held down, and the later press would not
        // be a new one.
        input.press(*l.w.input, false);
        l.w.frame();
        EXPECT_TRUE(l.showing()) << "a press within the first second does nothing";
        EXPECT_FALSE(l.hero->run);

        l.w.run(0.6f);
        input.press(*l.w.input, true);
        l.w.frame();
        EXPECT_FALSE(l.showing());
        EXPECT_TRUE(l.hero->run);
        EXPECT_FALSE(l.hero->PopUp);
        EXPECT_TRUE(l.hudShown());
    }
}

TEST(PopUpTrigger, FiresAgainOnTheNextEntryAndDropsInAfresh) {
    PopUpLevel l;
    l.enter();
    l.w.run(1.2f);
    l.w.input->postKey("space", true);
    l.w.frame();
    l.w.input->postKey("space", false);
    // The second entry proves nothing if the first showing is still open, so the test stops here
    // in that case.
    ASSERT_FALSE(l.showing());
    l.enter();
    EXPECT_TRUE(l.showing());
    // No frame has run since the second entry, so a height above 900 means that the entry itself
    // put the window back up instead of leaving it where the first showing ended.
    EXPECT_GT(l.w.find("PopUp1/Window")->transform.localPosition.y, 900);
    // This press comes 0.5 s into the second showing but about 1.7 s after the first entry; a
    // clock that was not restarted would let it close the pop-up.
    l.w.run(0.5f);
    l.w.input->postKey("space", true);
    l.w.frame();
    EXPECT_TRUE(l.showing()) << "the second showing has its own first second";
}

TEST(PopUpTrigger, ALevelWithoutItsPopUpLogsAndLetsTheHeroRun) {
    MenuWorld w;
    ASSERT_TRUE(w.load("PopUpLevel"));
    Object& hero = w.engine->CreateObject("Player");
    auto& pc = hero.attach<PlayerController>();
    pc.enabled = false;
    pc.run = true;
    Object& zone = w.engine->CreateObject("Zone9");
    auto& trigger = zone.attach<PopUpTrigger>();  // PopUpNum "" names no pop-up
    trigger.Enter(hero);
    w.frame();
    EXPECT_TRUE(pc.run);
    EXPECT_FALSE(pc.PopUp);
}

// The level template's HUD: every counter and heart sits under one of the parts a pop-up hides,
// so nothing of the HUD stays on screen behind the rabbi.
TEST(PopUpTrigger, TheLevelTemplatesHudLiesUnderThePartsItHides) {
    std::string error;
    auto scene = loader::parseSceneFile("scenes/LevelTemplate.scene.json", error);
    ASSERT_TRUE(scene) << error;
    std::map<std::string, std::string> hiddenBy;  // HUD object -> the hidden part above it
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(const nlohmann::json&, const std::string&)> walk =
        [&](const nlohmann::json& o, const std::string& part) {
            const std::string name = o.value("name", std::string());
            const bool hides = name == "GUI" || name == "PowerBar" || name == "Score" ||
                               name == "Books" || name == "Halas";
            // A hiding part passes its own name down and other objects pass on what they were
            // given, so an object several levels below "Books" is still recorded under "Books".
            const std::string under = hides ? name : part;
            hiddenBy.emplace(name, under);  // the HUD comes before the menus, which reuse names
            for (const auto& child : o.value("children", nlohmann::json::array())) walk(child, under);
        };
    for (const auto& o : scene->objects) walk(o, "");
    // Looking up a name the scene lacks yields an empty string, so a HUD object that was renamed
    // or removed fails here too.
    for (const char* hud : {"JumpButton", "PauseButton", "Life1", "Life2", "Life3", "HeartCount",
                            "BookIcon", "BooksNum", "HalaIcon", "HalasNum"})
        EXPECT_NE(hiddenBy[hud], "") << hud << " stays on screen during a pop-up";
}

}  // namespace
}  // namespace zb
