// Camera, SpriteRenderer, TextMesh and ScreenImage as components of a headless engine.
#include <gtest/gtest.h>

#include "platform/camera.hpp"
#include "platform/engine.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/input.hpp"
#include "platform/loader.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/screen.hpp"
#include "platform/screen_image.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"

namespace zb {
namespace {

// Pictures and fonts are found from the source directory fixed at build time, so the tests do not
// depend on the working directory.
const std::string kFixtures = std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/render";
const std::string kFonts = std::string(ZOLBAR_SOURCE_DIR) + "/assets/fonts";

// A headless engine with a Graphics service, new for each test. The helpers create an object,
// attach one component and return a reference to it, so tests can change fields directly and ask
// again.
class RenderComponents : public testing::Test {
  protected:
    void SetUp() override {
        // The screen size is global and outlives a test, so it is set again each time; the
        // expected numbers below assume 1280 x 720.
        Screen::setSize(1280, 720);
        engine.setService(std::make_shared<Graphics>(kFixtures, kFonts));
        // Lets the loader find components by type name. The registry is global, so a second test
        // in the same process registers again and that has to be accepted.
        RegisterRenderComponents(ComponentRegistry::global());
    }
    Camera& camera(const char* name, Vec3 at, bool gui = false) {
        auto& o = engine.CreateObject(name);
        o.transform.localPosition = at;
        auto& c = o.attach<Camera>();
        c.guiCamera = gui;
        return c;
    }
    SpriteRenderer& sprite(const char* name, const char* path, Vec3 at) {
        auto& o = engine.CreateObject(name);
        o.transform.localPosition = at;
        auto& s = o.attach<SpriteRenderer>();
        s.sprite = path;
        return s;
    }
    Engine engine;
};

TEST_F(RenderComponents, SpriteBoundsFollowScalePivotAndSize) {
    SpriteRenderer& s = sprite("Book", "box", {100, 50, 0});  // 40 x 20
    // The default pivot is the middle: 100 - 40/2 = 80 and 50 - 20/2 = 40.
    EXPECT_EQ(s.bounds(), (Rect{80, 40, 40, 20}));
    s.transform().localScale = {2, 3, 1};
    // Scaling by 2 and 3 gives 80 x 60 around the same centre, so the corner moves to 100 - 40 =
    // 60 and 50 - 30 = 20.
    EXPECT_EQ(s.bounds(), (Rect{60, 20, 80, 60}));
    s.pivot = {0, 0};  // the bottom-left corner on the position
    EXPECT_EQ(s.bounds(), (Rect{100, 50, 80, 60}));
    s.size = {10, 10};
    // An explicit size replaces the picture's own 40 x 20 and is still scaled: 10 * 2 = 20 and 10
    // * 3 = 30.
    EXPECT_EQ(s.bounds(), (Rect{100, 50, 20, 30}));
    s.SetSprite("NoSuchSprite");
    EXPECT_EQ(s.bounds(), Rect{});
}

// Walks one sprite through changes that turn its visibility on and off. The steps build on each
// other, so their order matters: zooming out works only because the sprite already stands at x =
// 700.
TEST_F(RenderComponents, VisibleToAnyCamera) {
    log::Capture cap;
    Camera& game = camera("Main Camera", {0, 0, -10});
    // Far enough away that the two views never overlap: this one sees x from 4360 to 5640, so a
    // visible result can be traced to one camera.
    Camera& gui = camera("GuiCamera", {5000, 0, -10}, true);
    SpriteRenderer& s = sprite("Kuzak", "box", {600, 0, 0});
    EXPECT_TRUE(s.isVisible());

    struct Step {
        const char* what;
        std::function<void()> change;
        bool visible;
    };
    // At zoom 1 the game camera sees up to x = 640, and the sprite at 700 starts at 680. At zoom
    // 0.7 the edge moves out to 640 / 0.7, about 914, and the sprite is seen again.
    const Step steps[] = {
        {"walks off the right edge", [&] { s.transform().localPosition.x = 700; }, false},
        {"the camera zooms out", [&] { game.zoomFactor = 0.7f; }, true},
        {"its renderer is disabled", [&] { s.enabled = false; }, false},
        {"enabled again", [&] { s.enabled = true; }, true},
        {"the camera is switched off", [&] { game.object().setLive(false); }, false},
        {"on again", [&] { game.object().setLive(true); }, true},
        {"moved to the HUD layer: the game camera skips it",
         [&] { s.object().layer = kGuiLayer; }, false},
        {"under the GUI camera",
         [&] {
             s.transform().localPosition = {5000, 0, 0};
         },
         true},
        {"a missing picture is never seen", [&] { s.SetSprite("Gone"); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        EXPECT_EQ(s.isVisible(), step.visible) << step.what;
    }
    // A missing picture is reported once, however often its visibility is asked for.
    EXPECT_EQ(cap.count("Resource not found: Gone"), 1u);
    (void)gui;
}

// The quick reach test before the exact one must never turn a seen sprite into an unseen one:
// turned, zoomed, shifted cameras; turned, flipped, stretched and off-centre sprites, placed all
// around the edges of the view.
TEST_F(RenderComponents, VisibilityIsTheExactTestEverywhere) {
    Camera& game = camera("Main Camera", {0, 0, -10});
    // The holder carries position, turn and scale while the sprite has only its pivot, so the
    // quick test must also work with a parent's transform.
    auto& holder = engine.CreateObject("Holder");
    SpriteRenderer& s = sprite("Kuzak", "box", {0, 0, 0});  // 40 x 20
    s.transform().setParent(&holder.transform, false);
    // A fixed seed gives the same configurations in each run, so a failure can be repeated from
    // the numbers in its message.
    std::uint32_t seed = 7;
    auto uniform = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // Dropping 8 bits leaves 24, which a float holds exactly; dividing by 2^24 gives a
        // fraction from 0 up to but not including 1.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    int seen = 0, unseen = 0;
    // The remainders by 2, 3, 4 and 5 choose sprite turn, camera turn, viewport and scale range.
    // Their pattern repeats after 60, so 60 rounds meet each possible combination once.
    for (int config = 0; config < 60; ++config) {
        Vec3 eye{uniform(-5000, 5000), uniform(-500, 500), -10};
        game.transform().localPosition = eye;
        game.transform().localRotation = Quat::fromAngles(0, 0, config % 3 ? uniform(-40, 40) : 0);
        game.zoomFactor = uniform(0.3f, 2);
        game.viewport = config % 4 ? Rect{0, 0, 1, 1} : Rect{0.1f, 0.2f, 0.5f, 0.6f};
        const float big = config % 5 == 0 ? 60.f : config % 5 == 1 ? 0.05f : 6.f;
        holder.transform.localScale = {uniform(-big, big), uniform(-big, big), 1};
        holder.transform.localRotation = Quat::fromAngles(0, 0, config % 2 ? uniform(-180, 180) : 0);
        s.pivot = {uniform(-1, 2), uniform(-1, 2)};
        // A pivot between -1 and 2 can push the far edge of the 40-wide sprite 80 units from its
        // position, times the scale. Adding that to the full view width makes the grid start and
        // end well outside the view.
        const float reach = game.view().halfWidth(Screen::size()) * 2 + 80 * big;
        for (float dx = -reach; dx <= reach; dx += reach / 40) {
            for (float dy = -reach; dy <= reach; dy += reach / 40) {
                holder.transform.localPosition = {eye.x + dx, eye.y + dy, 0};
                gfx::SpriteDraw d;
                ASSERT_TRUE(s.drawInfo(d));
                // The reference answer comes from the full bounds with the depth and layer that
                // would be drawn; isVisible() may take shortcuts but must agree.
                const bool exact =
                    Graphics::of(engine).visibleToAnyCamera(s.bounds(), d.center.z, d.layer);
                // ASSERT stops at the first mismatch instead of repeating it over thousands of
                // grid points.
                ASSERT_EQ(s.isVisible(), exact) << "config " << config << " at " << dx << ", " << dy;
                ++(exact ? seen : unseen);
            }
        }
    }
    // Guards against a grid that lies wholly inside or outside the view, where agreement would
    // mean little.
    EXPECT_GT(seen, 1000);
    EXPECT_GT(unseen, 1000);
}

TEST_F(RenderComponents, MainCameraAndProjectionFromTheTransform) {
    // Created first, yet never the primary camera: GUI cameras are passed over. The tagged camera
    // comes last and still wins, so the tag outranks creation order.
    Camera& gui = camera("GuiCamera", {0, 0, -10}, true);
    Camera& first = camera("Background", {0, 0, -10});
    EXPECT_EQ(Camera::primary(), &first) << "without a tag: the first game camera";
    Camera& tagged = camera("Main Camera", {300, -220, -10});
    tagged.object().tag = "MainCamera";
    EXPECT_EQ(Camera::primary(), &tagged);
    tagged.zoomFactor = 0.5f;
    // At zoom 0.5 the view is 2560 wide, so 640 to the right of the centre is 0.5 + 640/2560 =
    // 0.75. The depth is the distance from the camera, 0 - (-10) = 10.
    Vec3 v = tagged.toViewport({300 + 640, -220, 0});
    EXPECT_NEAR(v.x, 0.75f, 1e-5f);
    EXPECT_NEAR(v.z, 10, 1e-5f);
    // A shaken camera's rotation need not be unit length.
    tagged.transform().localRotation = Quat{0.004f, -0.003f, 0.01f, 1.002f};
    EXPECT_NEAR(tagged.view().rotation, ZAngleOf(tagged.transform().localRotation), 1e-6f);
    // Twice the arctangent of 0.01 / 1.002 is about 1.14 degrees, so rotation is in degrees.
    EXPECT_LT(std::abs(tagged.view().rotation - 1.14f), 0.05f);
    (void)gui;
}

// `text` is a draft until Commit() makes it the shown text; bounds and visibility follow the shown
// text. The anchor is different: changing it moves the bounds at once.
TEST_F(RenderComponents, TextShowsOnlyWhatWasCommitted) {
    camera("Main Camera", {0, 0, -10});
    auto& o = engine.CreateObject("Score");
    auto& t = o.attach<TextMesh>();
    EXPECT_FALSE(t.isVisible()) << "nothing committed yet";
    t.text = "Score: 0";
    EXPECT_EQ(t.shownText(), "");
    t.Commit();
    EXPECT_EQ(t.shownText(), "Score: 0");
    EXPECT_TRUE(t.isVisible());
    Rect before = t.bounds();
    t.text = "Score: 1000";
    EXPECT_EQ(t.bounds(), before) << "uncommitted text changes nothing";
    t.Commit();
    EXPECT_GT(t.bounds().width, before.width);
    EXPECT_NEAR(t.bounds().x + t.bounds().width / 2, 0, 0.5f) << "centred on its position";
    t.anchor = "LowerLeft";
    EXPECT_EQ(t.bounds().x, 0);
    EXPECT_EQ(t.bounds().y, 0);
}

TEST_F(RenderComponents, ScreenImagesHitTestAndBecomePointerPresses) {
    auto image = [&](const char* name, Vec3 anchor, Rect inset) -> ScreenImage& {
        auto& o = engine.CreateObject(name);
        // For a screen image the position is not in world units: x and y are fractions of the
        // screen and z is the depth that decides which image is in front.
        o.transform.localPosition = anchor;
        auto& i = o.attach<ScreenImage>();
        i.texture = "white8x4";
        i.pixelInset = inset;
        return i;
    };
    ScreenImage& jump = image("JumpButton", {0, 0, 0}, {20, -500, 150, 150});
    // Anchored at the middle, with an inset of minus half the screen, it covers exactly 0 to 1280
    // by 0 to 720. It is switched off at first so the button can be hit.
    ScreenImage& cover = image("Cover", {0.5f, 0.5f, 1}, {-640, -360, 1280, 720});
    cover.object().setLive(false);
    Graphics& g = Graphics::of(engine);

    EXPECT_FALSE(jump.HitTest({50, 30})) << "still below the screen";
    jump.pixelInset.y = 10;
    EXPECT_TRUE(jump.HitTest({50, 30}));
    EXPECT_EQ(g.screenImageAt({50, 30}), &jump);
    // The button spans 20 to 170 across and 10 to 160 up, so its centre is (95, 85) from the
    // bottom; window coordinates count from the top, hence 720 - 85.
    EXPECT_EQ(ScreenImage::windowCentreOf(engine, "JumpButton"), (Vec2{95, 720 - 85}));
    EXPECT_EQ(ScreenImage::windowCentreOf(engine, "Nothing"), std::nullopt);
    cover.object().setLive(true);
    EXPECT_EQ(g.screenImageAt({50, 30}), &cover) << "larger depth in front";
    cover.object().setLive(false);

    InputState in;
    // Touches arrive in window coordinates. The height is needed to turn y = 690 from the top into
    // 30 from the bottom, where the button is.
    in.setScreenHeight(720);
    in.onTouch(3, TouchPhase::Began, 50, 720 - 30);
    in.onTouch(4, TouchPhase::Began, 900, 100);  // on no image
    g.derivePointerPresses(in);
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_EQ(in.pointerEvents()[0].target, "JumpButton");
    EXPECT_TRUE(in.pointerEvents()[0].down);
    // Starts a new frame, so the list is expected to hold the release alone and not the earlier
    // press as well.
    in.beginFrame();
    in.onTouch(3, TouchPhase::Ended, 400, 400);  // released elsewhere: still that button's up
    g.derivePointerPresses(in);
    ASSERT_EQ(in.pointerEvents().size(), 1u);
    EXPECT_FALSE(in.pointerEvents()[0].down);
}

// Loads a small scene from JSON and checks what reaches the draw list, covering the way from
// component names and fields to draw data.
TEST_F(RenderComponents, DrawListFromAScene) {
    std::string error;
    ASSERT_TRUE(loader::buildObject(engine, nlohmann::json::parse(R"({
        "name": "Level", "children": [
          {"name": "Main Camera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "zoomFactor": 0.9}]},
          {"name": "Book", "position": [10, 20, 5], "scale": 2,
           "components": [{"type": "SpriteRenderer", "sprite": "box", "flipX": true,
                           "color": [1, 0, 0, 0.5], "sortingOrder": 3}]},
          {"name": "Hidden", "active": false,
           "components": [{"type": "SpriteRenderer", "sprite": "box"}]},
          {"name": "Score", "components": [{"type": "TextMesh", "text": "Books: 0/12"}]},
          {"name": "JumpButton", "position": [1, 0, 0],
           "components": [{"type": "ScreenImage", "texture": "white8x4",
                           "pixelInset": [-100, 10, 80, 80]}]}
        ]})"),
                                    "inline"));
    gfx::DrawList list;
    Graphics::of(engine).build(list);
    // Two sprites are in the scene, but the one on the inactive object must not be drawn.
    ASSERT_EQ(list.sprites.size(), 1u);
    const gfx::SpriteDraw& b = list.sprites[0];
    EXPECT_EQ(b.center, (Vec3{10, 20, 5}));
    // The 40 x 20 picture at scale 2; the single number in the scene applies to both axes.
    EXPECT_EQ(b.size, (Vec2{80, 40}));
    EXPECT_TRUE(b.flipX);
    EXPECT_EQ(b.color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(b.sortingOrder, 3);
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].text, "Books: 0/12") << "the scene's text is shown from the start";
    ASSERT_EQ(list.screenImages.size(), 1u);
    // Anchor x = 1 is the right edge, so the image starts at 1280 - 100 = 1180.
    EXPECT_EQ(list.screenImages[0].pixels, (Rect{1180, 10, 80, 80}));
    ASSERT_EQ(Graphics::of(engine).views().size(), 1u);
    EXPECT_FLOAT_EQ(Graphics::of(engine).views()[0].zoomFactor, 0.9f);
}

}  // namespace
}  // namespace zb
