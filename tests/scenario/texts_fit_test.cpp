// Every fixed text of the shipped scenes fits the panel it is written on, at each supported
// screen size: the menus' panels, the tutorial signs' boards, the pop-ups' cards.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/game_session.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/prefab.hpp"
#include "platform/resources.hpp"
#include "platform/screen.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "platform/widgets.hpp"
#include "scenario/run_zolbar.hpp"
#include "scenario/text_bounds.hpp"

namespace zb {
namespace {

// How far inside its panel's side edges a text must stay (the panels' outlines are about this
// wide). Above and below, the measured line box already holds the font's own room around the
// letters, so it may reach the edges.
constexpr float kMargin = 8;

using test::textBounds;

bool contains(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Pictures made to be written on: the GUI's panels, ribbons and cards, and the tutorial signs'
// boards. A text over scenery (a story page's ground) has no panel.
bool isPanel(const SpriteRenderer& s) {
    return s.sprite.starts_with("Images/Gui/") || s.object().name == "Board";
}

// The panel of a text: the nearest panel behind it that holds its anchor point, looking at the
// text's own object and children first, then at each ancestor and its children.
const SpriteRenderer* panelOf(const TextMesh& t) {
    const Vec3 at = t.transform().position();
    for (const Object* level = &t.object(); level; level = level->parent()) {
        const SpriteRenderer* best = nullptr;
        std::vector<const Object*> candidates{level};
        for (const Object* c : level->children()) candidates.push_back(c);
        for (const Object* o : candidates) {
            const auto* s = o->component<SpriteRenderer>();
            if (!s || !isPanel(*s) || o->transform.position().z <= at.z) continue;
            const Rect b = s->bounds();
            if (!contains(b, {at.x, at.y})) continue;
            if (!best || b.width * b.height < best->bounds().width * best->bounds().height)
                best = s;
        }
        if (best) return best;
    }
    return nullptr;
}

void collect(const Object& o, std::vector<const TextMesh*>& out) {
    if (const auto* t = o.component<TextMesh>(); t && !t->text.empty()) out.push_back(t);
    for (const Object* c : o.children()) collect(*c, out);
}

// One line for each text of the scene that runs past its panel.
std::vector<std::string> overflows(Engine& engine) {
    std::vector<const TextMesh*> texts;
    for (const Object* r : engine.roots())
        if (!r->isDestroyed()) collect(*r, texts);
    std::vector<std::string> lines;
    for (const TextMesh* t : texts) {
        const SpriteRenderer* panel = panelOf(*t);
        if (!panel) continue;  // a text on the open screen (the HUD counters, titles)
        const Rect p = panel->bounds(), r = textBounds(*t);
        const float past = std::max({p.x + kMargin - r.x, r.x + r.width - (p.x + p.width - kMargin),
                                     p.y - r.y, r.y + r.height - (p.y + p.height)});
        if (past > 0) {
            std::ostringstream line;
            line << t->object().path() << " \"" << t->text << "\" runs " << past
                 << " units past its panel " << panel->object().path();
            lines.push_back(line.str());
        }
    }
    return lines;
}

// Widgets (buttons, labels) draw their text line over their own box.
std::vector<std::string> widgetOverflows(Engine& engine) {
    std::vector<std::string> lines;
    for (const Widget* w : Graphics::of(engine).widgets()) {
        const std::string text = w->shownText();
        if (text.empty()) continue;
        const float width = Graphics::of(engine).texts().measure("", w->fontSize, text).x;
        const float box = w->screenRect().width;
        if (width > box - kMargin) {
            std::ostringstream line;
            line << w->object().path() << " \"" << text << "\" is " << width
                 << " pixels wide in a box of " << box;
            lines.push_back(line.str());
        }
    }
    return lines;
}

std::vector<std::string> shippedScenes() {
    const std::string assets = std::string(ZOLBAR_SOURCE_DIR) + "/assets/";
    std::ifstream in(assets + "scenes/build.json");
    nlohmann::json build = nlohmann::json::parse(in);
    std::vector<std::string> scenes;
    for (const auto& s : build["scenes"])
        if (s.is_string()) scenes.push_back(assets + s.get<std::string>());
    return scenes;
}

// The templates with texts (tutorial signs, pop-ups), also those no shipped map places yet.
std::vector<std::string> prefabsWithTexts() {
    const std::filesystem::path root = std::string(ZOLBAR_SOURCE_DIR) + "/assets/Resources";
    std::vector<std::string> paths;
    for (const auto& f : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = f.path().filename().string();
        if (!name.ends_with(".prefab.json")) continue;
        std::ifstream in(f.path());
        std::stringstream body;
        body << in.rdbuf();
        if (body.str().find("\"TextMesh\"") == std::string::npos) continue;
        std::string rel = std::filesystem::relative(f.path(), root).string();
        paths.push_back(rel.substr(0, rel.size() - std::string(".prefab.json").size()));
    }
    return paths;
}

TEST(TextsFit, EveryFixedTextFitsItsPanelAtEverySupportedSize) {
    const std::vector<std::string> scenes = shippedScenes();
    ASSERT_GT(scenes.size(), 3u);
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{2400, 1080}}) {
        for (const std::string& scene : scenes) {
            SCOPED_TRACE(scene + " at " + std::to_string(int(size.x)) + "x" +
                         std::to_string(int(size.y)));
            test::TempDir tmp;
            app::RunOptions o;
            o.prefsFile = tmp.file("p.sqlite");
            o.scene = scene;
            o.headless = true;
            o.width = int(size.x);
            o.height = int(size.y);
            app::GameSession session(o);
            std::string error;
            ASSERT_TRUE(session.start(error)) << error;
            session.frame(app::kHeadlessStep);  // what the scene creates at its start
            for (const std::string& line : overflows(session.engine())) ADD_FAILURE() << line;
            for (const std::string& line : widgetOverflows(session.engine())) ADD_FAILURE() << line;
        }
        // Each template on its own, in an empty scene.
        test::TempDir tmp;
        app::RunOptions o;
        o.prefsFile = tmp.file("p.sqlite");
        o.scene = std::string(ZOLBAR_SOURCE_DIR) + "/tests/fixtures/scenes/first.scene.json";
        o.headless = true;
        o.width = int(size.x);
        o.height = int(size.y);
        for (const std::string& path : prefabsWithTexts()) {
            SCOPED_TRACE(path);
            app::GameSession session(o);
            std::string error;
            ASSERT_TRUE(session.start(error)) << error;
            Prefab prefab = resources::loadPrefab(path);
            ASSERT_TRUE(prefab);
            ASSERT_NE(session.engine().spawn(prefab, {0, 0, 0}), nullptr);
            for (const std::string& line : overflows(session.engine())) ADD_FAILURE() << line;
        }
    }
    Screen::setSize(1280, 720);
}

}  // namespace
}  // namespace zb
