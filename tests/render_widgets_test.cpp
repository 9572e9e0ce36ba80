// Screen widgets driven by touches and typed text, and their listeners' lifetimes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/input.hpp"
#include "platform/screen.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/widgets.hpp"

namespace zb {
namespace {

// Drives buttons, toggles, sliders, scroll areas and input fields through frames of InputState and
// reads their state back. Each test builds its widgets in the fixture's Engine; a touch begins an
// input frame, posts one phase and hands the input to Graphics::updateWidgets, so one call is one
// frame of widget handling. Listeners are tied to an owner component and end with it. The scroll
// content test runs whole engine frames instead of feeding touches, and inspects the draw list.
const std::string kFixtures = std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/render";
const std::string kFonts = std::string(ZOLBAR_SOURCE_DIR) + "/assets/fonts";

// Has no behaviour of its own: it is the owner handed to AddListener, whose destruction ends the
// subscription.
struct Listener : Component {};

class RenderWidgets : public testing::Test {
  protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        engine.setService(std::make_shared<Graphics>(kFixtures, kFonts));
        // Input turns a y counted from the top into one counted from the bottom with this height.
        // It must equal the 720 in touch(), or the two flips no longer cancel.
        in.setScreenHeight(720);
    }
    // The rect is x, y, width and height from the bottom-left corner of the screen. The depth
    // becomes the object's z, where -1 lies behind 0.
    template <class W>
    W& widget(const char* name, Rect rect, float depth = 0) {
        auto& o = engine.CreateObject(name);
        o.transform.localPosition = {0, 0, depth};
        auto& w = o.attach<W>();
        w.rect = rect;
        return w;
    }
    // A touch in screen points (bottom-left origin), one phase per frame.
    void touch(int id, TouchPhase phase, Vec2 p) {
        // A new frame first, so that the phase of the previous call is not handled twice. For y =
        // 120 the input then gets 720 - 120 = 600 from the top.
        in.beginFrame();
        in.onTouch(id, phase, p.x, 720 - p.y);
        Graphics::of(engine).updateWidgets(in);
    }
    void tap(Vec2 p) {
        // Press and release come in separate frames with the same finger, as a button decides on
        // its click at the release.
        touch(0, TouchPhase::Began, p);
        touch(0, TouchPhase::Ended, p);
    }
    Engine engine;
    InputState in;
};

TEST_F(RenderWidgets, ButtonClicksOnReleaseInsideAndDeadListenersAreSkipped) {
    Button& login = widget<Button>("LoginButton", {100, 100, 200, 60});
    Button& cover = widget<Button>("Cover", {0, 0, 1280, 720}, -1);  // behind
    int clicks = 0, coverClicks = 0;
    auto& owner = engine.CreateObject("View").attach<Listener>();
    login.onClick.AddListener(owner, [&] { ++clicks; });
    cover.onClick.AddListener(owner, [&] { ++coverClicks; });

    tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coverClicks, 0) << "only the widget in front gets the touch";
    touch(0, TouchPhase::Began, {150, 120});
    // The button spans x 100 to 300 and y 100 to 160, so this release is outside it. It lies over
    // the cover, which gets no click either: its count is still 0 before the next tap.
    touch(0, TouchPhase::Ended, {600, 600});  // dragged off before letting go
    EXPECT_EQ(clicks, 1);
    login.interactable = false;
    tap({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(coverClicks, 1) << "a disabled button lets the touch through";
    // Enabled again, so that a missing click below can only come from the dead owner.
    login.interactable = true;

    engine.destroy(&owner.object());
    // A whole engine frame passes after the destruction; by then both the callback and its entry
    // in the listener list must be gone.
    engine.frame(0.01f);
    tap({150, 120});
    EXPECT_EQ(clicks, 1) << "the listener died with its owner";
    EXPECT_EQ(login.onClick.listenerCount(), 0u);
}

TEST_F(RenderWidgets, ToggleSliderAndScrollArea) {
    Toggle& remember = widget<Toggle>("RememberMe", {0, 0, 100, 40});
    Slider& progress = widget<Slider>("ProgressBar", {200, 0, 400, 40});
    ScrollArea& pages = widget<ScrollArea>("ScrollableArea_Horizontal", {0, 300, 1000, 300});
    // The view is 1000 wide, which leaves 3000 - 1000 = 2000 pixels to scroll, the divisor for the
    // drags below.
    pages.contentSize = 3000;
    auto& owner = engine.CreateObject("View").attach<Listener>();
    std::vector<bool> flips;
    remember.onValueChanged.AddListener(owner, [&](bool on) { flips.push_back(on); });
    tap({10, 10});
    tap({10, 10});
    remember.SetIsOn(false);  // unchanged: no event
    EXPECT_EQ(flips, (std::vector<bool>{true, false}));

    touch(1, TouchPhase::Began, {300, 20});
    // The press alone sets the value: (300 - 200) / 400 = 0.25.
    EXPECT_FLOAT_EQ(progress.value, 0.25f);
    // The slider ends at x = 600, yet the drag still counts: (900 - 200) / 400 = 1.75, cut to 1.
    touch(1, TouchPhase::Moved, {900, 20});
    EXPECT_FLOAT_EQ(progress.value, 1) << "clamped at the end";
    progress.SetValue(-3);
    EXPECT_FLOAT_EQ(progress.value, 0);

    // Finger 1 was not lifted, so this drag has an id of its own. Dragging left raises the value:
    // (800 - 400) / 2000 = 0.2.
    touch(2, TouchPhase::Began, {800, 400});
    touch(2, TouchPhase::Moved, {400, 400});  // 400 of 2000 scrollable pixels
    EXPECT_FLOAT_EQ(pages.value, 0.2f);
    touch(2, TouchPhase::Moved, {-5000, 400});
    EXPECT_FLOAT_EQ(pages.value, 1);
}

TEST_F(RenderWidgets, InputFieldTypesWhileFocusedCountsCharactersAndMasksPasswords) {
    InputField& email = widget<InputField>("Username", {0, 0, 300, 50});
    InputField& password = widget<InputField>("Password", {0, 100, 300, 50});
    password.password = true;
    // The limit counts characters, not bytes: the four characters accepted below take five bytes
    // in UTF-8.
    password.characterLimit = 4;
    Graphics& g = Graphics::of(engine);
    std::string ended;
    auto& owner = engine.CreateObject("View").attach<Listener>();
    email.onEndEdit.AddListener(owner, [&](std::string t) { ended = t; });

    // One frame of text without a touch, so the text goes to whichever field earlier taps left
    // focused.
    auto type = [&](std::string_view typed) {
        in.beginFrame();
        in.onText(typed);
        g.updateWidgets(in);
    };
    type("ignored");
    EXPECT_EQ(email.text, "") << "nothing focused";
    tap({10, 10});
    type("a@b.c");
    in.beginFrame();
    in.onKey("backspace", true);
    g.updateWidgets(in);
    EXPECT_EQ(email.text, "a@b.");
    // Focusing the password field ends the e-mail edit; text in the frame of the press goes to
    // the field just pressed.
    in.beginFrame();
    in.onTouch(0, TouchPhase::Began, 10, 720 - 110);
    in.onText("pä");
    g.updateWidgets(in);
    touch(0, TouchPhase::Ended, {10, 110});
    EXPECT_EQ(ended, "a@b.");
    EXPECT_EQ(email.text, "a@b.");
    type("ss");
    // The field already holds four characters, so none of this is added.
    type("word");
    EXPECT_EQ(password.text, "päss") << "four characters, the umlaut counting once";
    EXPECT_EQ(password.shownText(), "\u2022\u2022\u2022\u2022");
    password.backspace();
    password.backspace();
    EXPECT_EQ(password.text, "pä");
    password.backspace();
    EXPECT_EQ(password.text, "p") << "a two-byte character goes in one step";
    password.backspace();
    // One backspace more than there are characters: on an empty field it must change nothing.
    password.backspace();
    EXPECT_EQ(password.text, "");
}

TEST_F(RenderWidgets, TheSystemTextInputIsOnOnlyWhileAFieldIsEdited) {
    const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // Copied at once, as the pointer belongs to SDL and need not outlive the SetHint call below.
    const std::string before = driver ? driver : "";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_StartTextInput();  // as SDL starts on the desktop
    InputField& name = widget<InputField>("Name", {0, 0, 300, 50});
    auto& panel = engine.CreateObject("Panel");
    InputField& hidden = widget<InputField>("Hidden", {0, 100, 300, 50});
    hidden.object().transform.setParent(&panel.transform);

    // A frame without a press: updating the widgets must by itself switch off the text input
    // started above.
    touch(0, TouchPhase::Stationary, {600, 600});
    EXPECT_FALSE(SDL_IsTextInputActive()) << "nothing edited: keys are only keys";
    tap({10, 10});
    EXPECT_TRUE(SDL_IsTextInputActive());
    tap({600, 600});  // editing ends
    EXPECT_FALSE(SDL_IsTextInputActive());
    tap({10, 110});
    EXPECT_TRUE(SDL_IsTextInputActive());
    panel.setLive(false);  // the field's panel closes while it is edited
    touch(0, TouchPhase::Stationary, {600, 600});
    EXPECT_FALSE(SDL_IsTextInputActive());
    panel.setLive(true);
    tap({10, 110});  // still focused: pressing it again turns the text input back on
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(hidden.focused);
    EXPECT_FALSE(name.focused);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, before.empty() ? nullptr : before.c_str());
}

// A scroll area over world content: the content moves by value times its range (gliding to a
// value set by code, in real time even while the game is paused), everything under it (and only
// that) is clipped to the window, and presses outside the window do not reach it.
TEST_F(RenderWidgets, ScrollAreaMovesClipsAndGlidesItsWorldContent) {
    auto& cam = engine.CreateObject("Camera");
    cam.transform.localPosition = {0, 0, -10};
    cam.attach<Camera>();  // 720 units high: one unit is one pixel at 1280 x 720
    auto& content = engine.CreateObject("Pages");
    auto& inside = engine.CreateObject("Near", &content);
    inside.attach<SpriteRenderer>().sprite = "box";
    auto& outside = engine.CreateObject("Beside");
    outside.attach<SpriteRenderer>().sprite = "box";
    auto& area = engine.CreateObject("Area").attach<ScrollArea>();
    area.content = content;
    area.view = {-200, -100, 400, 200};
    area.scrollRange = 1000;
    engine.frame(1.0f / 60);

    // The view is in world units and the camera looks at the screen's centre, so the left edge is
    // 640 - 200 = 440 and the bottom 360 - 100 = 260.
    EXPECT_EQ(area.screenRect(), (Rect{440, 260, 400, 200}));
    gfx::DrawList list;
    Graphics::of(engine).build(list);
    ASSERT_EQ(list.sprites.size(), 2u);
    // The sprite under the content carries the window as its clip; the one beside it has an empty
    // rect, which stands for no clipping.
    EXPECT_EQ(list.sprites[0].clip, area.screenRect());
    EXPECT_EQ(list.sprites[1].clip, Rect{});
    // x = 100 is left of the window's edge at 440, so a press there misses the content, while 640
    // lies between 440 and 840.
    EXPECT_TRUE(Graphics::of(engine).clippedAt(inside, {100, 360}));
    EXPECT_FALSE(Graphics::of(engine).clippedAt(inside, {640, 360}));
    EXPECT_FALSE(Graphics::of(engine).clippedAt(outside, {100, 360}));

    engine.time.timeScale = 0;
    area.SetValue(0.5f);
    // One frame into the glide the content must have left 0 without having reached its goal, -0.5
    // * 1000 = -500.
    engine.frame(1.0f / 60);
    EXPECT_LT(content.transform.localPosition.x, 0);
    EXPECT_GT(content.transform.localPosition.x, -500);
    for (int i = 0; i < 60; ++i) engine.frame(1.0f / 60);
    EXPECT_FLOAT_EQ(content.transform.localPosition.x, -500);
}

}  // namespace
}  // namespace zb
