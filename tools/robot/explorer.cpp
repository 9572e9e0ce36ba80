#include "robot/explorer.hpp"

#include <execinfo.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <thread>

#include "app/game_session.hpp"
#include "menus/loading_screen.hpp"
#include "platform/audio.hpp"
#include "platform/camera.hpp"
#include "platform/colliders.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/house_advertisement.hpp"
#include "platform/http_client.hpp"
#include "platform/log.hpp"
#include "platform/physics_service.hpp"
#include "platform/prefs.hpp"
#include "platform/replay.hpp"
#include "platform/screen.hpp"
#include "platform/screen_image.hpp"
#include "platform/sprite_renderer.hpp"
#include "platform/text_mesh.hpp"
#include "platform/widgets.hpp"

namespace zb::robot {

namespace fs = std::filesystem;

namespace {


// A tag a scene gives a button that is there to be looked at, not pressed.
constexpr const char* kDecorativeTag = "Decorative";

// Screens and buttons are told apart by where they stand, to this many pixels.
constexpr float kPlaceGrid = 24;
// Two rectangles overlap when they share more than this many square pixels, at depths this close.
constexpr float kOverlapArea = 16;
constexpr float kSameDepth = 0.01f;

double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

bool sanitized() {
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#endif
#endif
    return false;
}

// Digits vary from run to run (ports, counts, clone numbers): a finding is named without them.
std::string withoutNumbers(const std::string& text) {
    static const std::regex digits("[0-9]+");
    return std::regex_replace(text, digits, "#");
}

template <class F>
void forEachObject(Object& o, F&& fn) {
    fn(o);
    for (Object* c : o.children()) forEachObject(*c, fn);
}

template <class F>
void forEachObject(Engine& engine, F&& fn) {
    for (Object* root : engine.roots()) forEachObject(*root, fn);
}

bool isAncestor(const Object& a, const Object& b) {
    for (const Object* o = b.parent(); o; o = o->parent())
        if (o == &a) return true;
    return false;
}

bool hasPressComponent(const Object& o) {
    for (const auto& c : o.components())
        if (c->life()->alive && c->enabled && pressComponents().count(c->typeName())) return true;
    return false;
}

// Menus press through trigger colliders as well as solid ones.
Collider* pressCollider(const Object& o) {
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isRunning()) return col;
    return nullptr;
}

// A dialog's panel: a picture that takes presses, beside buttons of its dialog.
bool isPanel(const Object& o) {
    const Object* dialog = o.parent();
    if (!dialog) return false;
    bool buttons = false;
    forEachObject(const_cast<Object&>(*dialog), [&](Object& x) {
        buttons |= &x != &o && hasPressComponent(x);
    });
    return buttons;
}

// The cameras in the order a press looks through them: the one drawn last first.
std::vector<Camera*> camerasFrontFirst(Engine& engine) {
    std::vector<Camera*> out;
    for (Camera* c : Graphics::of(engine).cameras())
        if (c->isRunning()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    return out;
}

// The object a press at this screen point reaches, as the engine's press delivery finds it.
Object* pressedObjectAt(Engine& engine, Vec2 screenPoint) {
    Graphics& g = Graphics::of(engine);
    if (ScreenImage* image = g.screenImageAt(screenPoint)) return &image->object();
    for (Camera* cam : camerasFrontFirst(engine)) {
        Camera2D view = cam->view();
        Vec3 world = cam->fromScreen({screenPoint.x, screenPoint.y, 0});
        for (Collider* c : Physics::overlapPoint({world.x, world.y})) {
            Object& o = c->object();
            if (!c->isRunning() || !view.drawsLayer(o.layer)) continue;
            if (g.clippedAt(o, screenPoint)) continue;
            return &o;
        }
    }
    return nullptr;
}

// A world rectangle as the camera that draws `layer` shows it, in screen pixels.
std::optional<Rect> onScreen(Engine& engine, const Rect& world, float z, int layer) {
    for (Camera* cam : camerasFrontFirst(engine)) {
        Camera2D view = cam->view();
        if (!view.drawsLayer(layer) || !view.sees(world, z, layer, zb::Screen::size())) continue;
        Vec3 a = cam->toScreen({world.x, world.y, z});
        Vec3 b = cam->toScreen({world.x + world.width, world.y + world.height, z});
        return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    return std::nullopt;
}

// The world rectangle a collider covers (its turn left out: menus do not turn their buttons).
Rect colliderBounds(const Collider& c) {
    const ColliderShape shape = c.worldShape();
    const Vec3 p = c.transform().position();
    Vec2 size = shape.size;
    if (shape.type != ShapeType::Box) {
        size = {shape.radius * 2, shape.radius * 2};
        if (shape.type == ShapeType::Capsule)
            (shape.vertical ? size.y : size.x) = std::max(shape.height, shape.radius * 2);
    }
    return {p.x + shape.center.x - size.x / 2, p.y + shape.center.y - size.y / 2, size.x, size.y};
}

bool hasAPicture(Object& o) {
    bool any = false;
    forEachObject(o, [&](Object& x) { any |= x.component<SpriteRenderer>() != nullptr; });
    return any;
}

// Whether a button shows: a picture of it or under it is drawn, or it has no picture at all.
bool showsAPicture(Object& o) {
    bool any = false, drawn = false;
    forEachObject(o, [&](Object& x) {
        if (!x.isLive()) return;
        if (auto* s = x.component<SpriteRenderer>(); s && s->enabled) {
            any = true;
            drawn |= s->isVisible();
        }
    });
    return drawn || !any;
}

float overlapArea(const Rect& a, const Rect& b) {
    float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

bool onTheScreen(Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= float(zb::Screen::width()) &&
           p.y <= float(zb::Screen::height());
}

std::string place(const Rect& r) {
    auto q = [](float v) { return std::to_string(int(std::lround(v / kPlaceGrid))); };
    return q(r.x + r.width / 2) + "," + q(r.y + r.height / 2);
}

// Something on the screen a player can press, or a window that takes the presses under it.
struct Shown {
    Object* object = nullptr;  // valid only while the run that looked lives
    std::string path;
    Rect screen;    // screen pixels
    float z = 0;    // world z, or a screen image's depth
    bool screenSpace = false;
    bool pressable = false;  // a press on its centre reaches it
    bool control = false;    // a move button of the hero: what it does depends on the hero
    bool pictured = true;    // drawn as a button, not an invisible tap area
    std::string kind;        // "button", "window"
    bool decorative = false;  // marked in the scene as doing nothing on purpose
};

// What the robot reads off the game after it settled.
struct Look {
    nlohmann::json prefs = nlohmann::json::object();  // once the scene has changed
    std::string scene;
    long loads = 0;
    bool quit = false;
    std::vector<Shown> buttons, windows;
    std::string key;
    std::size_t digest = 0;
};

std::size_t mix(std::size_t h, std::size_t v) {
    return h ^ (v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}
std::size_t hashOf(const std::string& s) { return std::hash<std::string>{}(s); }
std::size_t hashOf(float f) { return std::hash<long>{}(std::lround(f * 4)); }

// What the robot was doing, said by the crash handler when the game takes the process down.
char crashNote[4096];

void onCrash(int sig) {
    const char head[] = "\nrobot: CRASH (signal) ";
    (void)!write(2, head, sizeof head - 1);
    (void)!write(2, crashNote, strnlen(crashNote, sizeof crashNote));
    (void)!write(2, "\n", 1);
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), 2);
    signal(sig, SIG_DFL);
    raise(sig);
}

struct CrashNote {
    CrashNote(const std::string& scene, const std::string& profile, const std::vector<std::string>& path) {
        static const bool installed = [] {
            for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) signal(sig, onCrash);
            return true;
        }();
        (void)installed;
        std::string text = "in " + scene + ", profile " + profile + ", after:";
        for (const std::string& a : path) text += " " + a + ";";
        snprintf(crashNote, sizeof crashNote, "%s", text.c_str());
    }
    ~CrashNote() { crashNote[0] = 0; }
};

// One run of the game along a path: a fresh session with the profile's prefs store.
class Run {
  public:
    Run(const ExploreOptions& options, const Profile& profile, const std::string& dir,
        const std::string& inputFile)
        : options_(options), profile_(profile), dir_(dir) {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        writeProfile();
        app::RunOptions o;
        o.prefsFile = dir_ + "/prefs.sqlite";
        o.scene = options.scene;
        o.headless = true;
        o.inputFile = inputFile;
        o.seed = options.seed;
        session_ = std::make_unique<app::GameSession>(o);
        session_->setLiveInput([this](InputState& in) {
            for (auto& e : due_) in.apply(e);
            due_.clear();
            for (auto& [key, frames] : held_)
                if (--frames == 0) in.onKey(key, false);
            std::erase_if(held_, [](const auto& h) { return h.second <= 0; });
        });
    }
    ~Run() {
        session_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    bool start(std::string& error) {
        if (!session_->start(error)) {
            if (error.empty()) error = "the scene did not load";
            return false;
        }
        Engine& e = engine();
        startScene_ = e.currentScene().name;
        e.addHook(FramePhase::SceneLoaded, [this] { ++loads_; });
        e.addHook(FramePhase::Render, [this] { duringFrame(); });
        return true;
    }

    Engine& engine() { return session_->engine(); }
    Prefs& prefs() { return session_->prefs(); }

    void tap(Vec2 window) { due_.push_back(InputEvent::tap(window)); }
    void key(const std::string& name) {
        due_.push_back(InputEvent::keyEvent(name, true));
        held_.emplace_back(name, 3);
    }

    // Frames back to back, each started only once every reply the last one asked for is in, so
    // that a run repeats exactly whatever the machine's load.
    void step(int frames) {
        for (int i = 0; i < frames && !stopped(); ++i) {
            settleHttp();
            const double t0 = threadMs();
            session_->frame(app::kHeadlessStep);
            const double ms = threadMs() - t0;
            ++frames_;
            slowest_ = std::max(slowest_, ms);
            if (ms > options_.slowFrameMs && !sanitized() && !slowFrame_)
                slowFrame_ = "frame " + std::to_string(frames_) + " took " +
                             std::to_string(int(ms)) + " ms of processor time";
        }
    }
    // Runs until the screen differs from `key`, at most `frames` frames.
    bool stepUntilChanged(const std::string& key, int frames) {
        for (int done = 0; done < frames && !stopped(); done += 10) {
            step(10);
            if (stopped() || look().key != key) return true;
        }
        return stopped();
    }

    // Runs until the screen stays as it is for `frames` frames (at most ten times that).
    void stepUntilStill(int frames) {
        std::string key = look().key;
        for (int i = 0; i < 10 && !stopped(); ++i) {
            step(frames);
            std::string now = look().key;
            if (now == key) return;
            key = now;
        }
    }

    bool stopped() const { return loads_ > 0 || session_->engine().quitRequested(); }

    Look look();

    long frames() const { return frames_; }
    double slowest() const { return slowest_; }
    const std::optional<std::string>& slowFrame() const { return slowFrame_; }
    const std::vector<std::string>& loadingWithoutPicture() const { return loadingBlank_; }
    const std::set<std::string>& heard() const { return heard_; }
    const std::string& startScene() const { return startScene_; }

  private:
    void writeProfile() {
        Prefs p(dir_ + "/prefs.sqlite");
        for (const auto& [key, v] : profile_.prefs.items()) {
            if (v.is_number_integer()) p.writeInt(key, v.get<int>());
            else if (v.is_number()) p.writeFloat(key, v.get<float>());
            else if (v.is_string()) p.writeString(key, v.get<std::string>());
            else p.writeString(key, v.dump());  // a record written as JSON in the profile
        }
        p.Flush();
    }

    void settleHttp() {
        HttpClient* http = engine().service<HttpClient>();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (http && http->pending() > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            http->poll();
        }
    }

    // After the late phase of each frame: what sounds, and whether a scene load shows a picture.
    void duringFrame() {
        Engine& e = engine();
        if (Audio* audio = e.service<Audio>())
            for (const AudioVoiceInfo& v : audio->voices()) heard_.insert(v.clip);
        if (!e.isLoadingScene()) return;
        forEachObject(e, [&](Object& o) {
            auto* screen = o.component<LoadingScreen>();
            if (screen && screen->isRunning() && screen->loadingTexture.empty() &&
                std::find(loadingBlank_.begin(), loadingBlank_.end(), o.path()) == loadingBlank_.end())
                loadingBlank_.push_back(o.path());
        });
    }

    const ExploreOptions& options_;
    const Profile& profile_;
    std::string dir_;
    std::unique_ptr<app::GameSession> session_;
    std::vector<InputEvent> due_;
    std::vector<std::pair<std::string, int>> held_;
    long loads_ = 0;
    long frames_ = 0;
    double slowest_ = 0;
    std::optional<std::string> slowFrame_;
    std::vector<std::string> loadingBlank_;
    std::set<std::string> heard_;
    std::string startScene_;
};

Look Run::look() {
    Engine& e = engine();
    Look l;
    l.scene = e.currentScene().name;
    l.loads = loads_;
    l.quit = e.quitRequested();
    Graphics& g = Graphics::of(e);
    std::size_t digest = 0;
    forEachObject(e, [&](Object& o) {
        if (!o.isLive()) return;
        digest = mix(digest, hashOf(o.path()));
        Vec3 p = o.transform.position();
        digest = mix(mix(mix(digest, hashOf(p.x)), hashOf(p.y)), hashOf(p.z));
        const bool press = hasPressComponent(o);
        auto* sprite = o.component<SpriteRenderer>();
        if (sprite) {
            digest = mix(mix(digest, hashOf(sprite->sprite)), hashOf(sprite->color.a + sprite->color.r * 3));
            digest = mix(digest, sprite->enabled);
        }
        // A button is a collider with a press component, shown by a picture of its own or of its
        // children (or by none: a tap area); a window is a picture whose collider takes presses.
        if (Collider* col = pressCollider(o); col && (press || (sprite && isPanel(o)))) {
            const bool shown = press ? showsAPicture(o) : sprite->isVisible();
            if (auto r = shown ? onScreen(e, colliderBounds(*col), p.z, o.layer) : std::nullopt) {
                Shown item{&o, o.path(), *r, p.z, false, false, false, true, press ? "button" : "window"};
                Vec2 centre{r->x + r->width / 2, r->y + r->height / 2};
                Object* at = onTheScreen(centre) ? pressedObjectAt(e, centre) : nullptr;
                item.pressable = at == &o;
                item.pictured = hasAPicture(o);
                (press ? l.buttons : l.windows).push_back(item);
            }
        }
        if (auto* t = o.component<TextMesh>()) digest = mix(digest, hashOf(t->shownText()));
        if (auto* img = o.component<ScreenImage>(); img && img->isRunning()) {
            digest = mix(mix(digest, hashOf(img->texture)), hashOf(img->color.a));
            Rect r = img->screenRect();
            if (press && img->image()) {
                Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
                bool reach = onTheScreen(centre) && g.screenImageAt(centre) == img;
                Shown item{&o, o.path(), r, img->depth(), true, reach, false, true, "button"};
                item.control = o.component("MyButton") != nullptr;
                l.buttons.push_back(item);
            }
        }
        if (auto* w = o.component<Widget>(); w && w->isRunning()) {
            digest = mix(digest, hashOf(w->shownText()));
            if (auto* field = dynamic_cast<InputField*>(w)) digest = mix(digest, field->focused);
            const bool pressWidget = dynamic_cast<Button*>(w) || dynamic_cast<Toggle*>(w) ||
                                     dynamic_cast<InputField*>(w);
            if (pressWidget && w->interactable) {
                Rect r = w->screenRect();
                Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
                l.buttons.push_back({&o, o.path(), r, w->depth(), true, onTheScreen(centre), false, true, "button"});
            }
        }
    });
    // Read now: the objects go with this run, the look is kept for the walk.
    for (Shown& b : l.buttons) b.decorative = b.object->hasTag(kDecorativeTag);
    for (const Prefs::Entry& entry : prefs().entries()) {
        digest = mix(digest, hashOf(entry.key));
        std::visit([&](const auto& v) {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) digest = mix(digest, hashOf(v));
            else digest = mix(digest, hashOf(float(v)));
        }, entry.value);
    }
    for (const std::string& clip : heard_) digest = mix(digest, hashOf(clip));
    l.digest = mix(digest, std::size_t(l.loads * 31 + l.quit));
    if (l.loads > 0)
        for (const Prefs::Entry& entry : prefs().entries())
            std::visit([&](const auto& v) { l.prefs[entry.key] = v; }, entry.value);

    // The pictures and texts in view are part of the screen too (a story's next picture, an
    // open panel), except in a level, where the world moves on: there only the HUD's count.
    const bool level = e.find("Player") != nullptr;
    std::vector<std::string> parts;
    // An advertisement covers the whole screen and takes every press until it ends.
    if (auto* ads = dynamic_cast<ads::HouseService*>(&ads::service()); ads && ads->showing()) {
        for (Shown& b : l.buttons) b.pressable = false;
        parts.push_back("[advertisement]");
    }
    std::set<std::string> groups;
    forEachObject(e, [&](Object& o) {
        if (!o.isLive() || (level && o.layer != kGuiLayer)) return;
        auto* s = o.component<SpriteRenderer>();
        auto* t = o.component<TextMesh>();
        const bool shown = (s && s->isVisible()) || (t && t->isVisible() && !t->shownText().empty());
        if (!shown) return;
        // Named by its group (the first two steps of its path), not where it stands: a figure
        // that moves its arms is still the same screen.
        std::string path = o.path();
        size_t cut = path.find('/');
        if (cut != std::string::npos) cut = path.find('/', cut + 1);
        groups.insert(path.substr(0, cut));
    });
    parts.assign(groups.begin(), groups.end());
    for (const Shown& b : l.buttons)
        if (b.pressable) parts.push_back(b.path + "@" + place(b.screen));
    for (const Shown& w : l.windows) parts.push_back("[" + w.path + "]@" + place(w.screen));
    std::sort(parts.begin(), parts.end());
    l.key = l.scene;
    for (const std::string& p : parts) l.key += " " + p;
    return l;
}

// The reader's meaning of a record member: a number from a number or its text, a switch from
// "True"/"False".
std::string meaningOf(const nlohmann::json& v) {
    if (v.is_number()) return std::to_string(v.get<double>());
    if (v.is_boolean()) return v.get<bool>() ? "True" : "False";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        char* end = nullptr;
        double d = std::strtod(s.c_str(), &end);
        if (!s.empty() && end && *end == 0) return std::to_string(d);
        return s;
    }
    return v.dump();
}

class Explorer {
  public:
    explicit Explorer(const ExploreOptions& o) : options_(o) {}

    ExploreResult run() {
        const auto t0 = std::chrono::steady_clock::now();
        result_.scene = options_.scene;
        for (const Profile& p : options_.profiles) exploreProfile(p);
        remeasuring_ = true;
        for (size_t i = 0; i < slowPaths_.size() && i < 3; ++i) play(*slowPaths_[i].first, slowPaths_[i].second);
        checkLeaving();
        result_.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return result_;
    }

  private:
    struct Outcome {
        bool ok = false;
        std::string error;
        Look look;
    };

    std::optional<std::string> finishReplay() const {
        if (options_.replayDir.empty()) return std::nullopt;
        const std::string file = options_.replayDir + "/level" + options_.scene + "-finish.jsonl";
        if (options_.scene.empty() || options_.scene.find_first_not_of("0123456789") != std::string::npos ||
            !fs::exists(file))
            return std::nullopt;
        return file;
    }

    // Plays `path` from the scene's start, then `extra` frames more of nothing.
    Outcome play(const Profile& profile, const std::vector<Action>& path, int extra = 0) {
        Outcome out;
        std::string input;
        if (!path.empty() && path.front().kind == Action::Kind::Finish) input = path.front().target;
        log::Capture capture;
        const std::string dir = options_.workDir + "/run";
        std::string error;
        {
            Run run(options_, profile, dir, input);
            ++result_.runs;
            CrashNote note(name_, profile.name, labels(path));
            const bool started = run.start(error);
            if (started) name_ = run.startScene();
            if (!started) {
                out.error = error;
                noteLog(capture, profile, path);
                return out;
            }
            run.step(options_.settleFrames);
            if (path.empty()) checkRecords(run, profile);
            for (const Action& a : path) {
                if (run.stopped()) break;
                perform(run, a);
            }
            run.step(extra);
            out.look = run.look();
            out.ok = true;
            result_.frames += run.frames();
            result_.slowestFrameMs = std::max(result_.slowestFrameMs, run.slowest());
            // A slow frame is played again before it counts: a machine busy with other work
            // can stretch even a thread's own time (caches, clock), a slow frame of the game
            // is slow every time.
            if (run.slowFrame() && !remeasuring_) slowPaths_.push_back({&profile, path});
            if (run.slowFrame() && remeasuring_)
                add({"slow-frame", name_, "a frame over " + std::to_string(int(options_.slowFrameMs)) + " ms",
                     *run.slowFrame() + ", twice", profile.name, labels(path)});
            for (const std::string& o : run.loadingWithoutPicture())
                add({"loading-picture", name_, o,
                     "a scene load shows no picture: its LoadingScreen has no loadingTexture",
                     profile.name, labels(path)});
            if (!out.look.quit && out.look.loads == 0) checkScreen(run, profile, path);
        }
        noteLog(capture, profile, path);
        return out;
    }

    void perform(Run& run, const Action& a) {
        switch (a.kind) {
            case Action::Kind::Tap:
            case Action::Kind::TapScreen:
                run.tap(a.window);
                run.step(options_.settleFrames);
                break;
            case Action::Kind::Key:
                run.key(a.target);
                run.step(options_.settleFrames);
                break;
            case Action::Kind::Wait:
                run.stepUntilChanged(run.look().key, options_.waitFrames);
                run.stepUntilStill(options_.settleFrames);
                break;
            case Action::Kind::Finish: {
                // The replay drives the frames from the scene's start; it is over once the
                // screen shows something new after its last event.
                std::string error;
                auto load = ReplayReader::load(a.target);
                int last = 0;
                for (const auto& e : load.events) last = std::max(last, e.frame);
                run.step(std::max(0, last + 2 - int(run.frames())));
                auto over = [&] {
                    for (const std::string& name : options_.finishShows)
                        if (Object* o = run.engine().find(name); o && o->isLive()) return true;
                    return false;
                };
                for (int i = 0; i < options_.waitFrames && !over() && !run.stopped(); i += 10) run.step(10);
                run.stepUntilStill(options_.settleFrames);
                break;
            }
        }
    }

    static std::vector<std::string> labels(const std::vector<Action>& path) {
        std::vector<std::string> out;
        for (const Action& a : path) out.push_back(a.label());
        return out;
    }

    void add(Finding f) {
        for (const Finding& g : result_.findings)
            if (g.id() == f.id()) return;
        result_.findings.push_back(std::move(f));
    }

    void noteLog(const log::Capture& capture, const Profile& profile, const std::vector<Action>& path) {
        for (const std::string& line : capture.lines()) {
            const bool warning = line.starts_with("WARNING");
            if (!warning && !line.starts_with("ERROR")) continue;
            const bool noReceiver = line.find("has no receiver") != std::string::npos;
            add({noReceiver ? "no-receiver" : warning ? "warning" : "error", name_,
                 withoutNumbers(line), line, profile.name, labels(path)});
        }
    }

    // A scene's start must leave what the player's records say as it was.
    void checkRecords(Run& run, const Profile& profile) {
        for (const auto& [key, value] : profile.prefs.items()) {
            if (!value.is_object()) continue;
            auto now = nlohmann::json::parse(run.prefs().readString(key), nullptr, false);
            for (const auto& [member, before] : value.items()) {
                const std::string after =
                    now.is_object() && now.contains(member) ? meaningOf(now[member]) : "(missing)";
                if (after != meaningOf(before))
                    add({"record-changed", name_, key + "." + member,
                         "the scene's start turned " + before.dump() + " into " + after, profile.name, {}});
            }
        }
    }

    void checkScreen(Run& run, const Profile& profile, const std::vector<Action>& path) {
        Engine& e = run.engine();
        const auto at = labels(path);
        checkUndrawn(e, profile, at);
        const Look look = run.look();
        auto overlaps = [&](const std::vector<Shown>& list, const char* what) {
            for (size_t i = 0; i < list.size(); ++i)
                for (size_t j = i + 1; j < list.size(); ++j) {
                    const Shown &a = list[i], &b = list[j];
                    if (a.screenSpace != b.screenSpace || std::abs(a.z - b.z) > kSameDepth) continue;
                    if (isAncestor(*a.object, *b.object) || isAncestor(*b.object, *a.object)) continue;
                    if (overlapArea(a.screen, b.screen) <= kOverlapArea) continue;
                    auto [first, second] = std::minmax(a.path, b.path);
                    add({"overlap", name_, first + " + " + second,
                         std::string("two ") + what + " overlap at the same depth", profile.name, at});
                }
        };
        overlaps(look.buttons, "buttons");
        // A window is the panel of a dialog: compare its whole dialog, not the panel alone.
        std::vector<Shown> windows;
        for (Shown w : look.windows) {
            if (w.object->parent() && w.object->parent()->parent()) {
                w.object = w.object->parent();
                w.path = w.object->path();
            }
            windows.push_back(w);
        }
        overlaps(windows, "windows");
        checkMustShow(e, profile, at);
    }

    // A text or picture that is switched on while the panel it belongs to is drawn, and stands
    // where that panel's camera looks, must be drawn by that camera too (drawn by another one,
    // it would stand somewhere else on the screen, or nowhere).
    void checkUndrawn(Engine& e, const Profile& profile, const std::vector<std::string>& at) {
        std::map<const Object*, const SpriteRenderer*> visibleIn;  // a visible sprite in the subtree
        std::function<const SpriteRenderer*(Object&)> scan = [&](Object& o) -> const SpriteRenderer* {
            const SpriteRenderer* found = nullptr;
            if (!o.isLive()) return nullptr;
            if (auto* s = o.component<SpriteRenderer>(); s && s->isVisible()) found = s;
            for (Object* c : o.children())
                if (auto* f = scan(*c); f && !found) found = f;
            if (found) visibleIn[&o] = found;
            return found;
        };
        for (Object* root : e.roots()) scan(*root);

        auto panelOf = [&](Object& o) -> const SpriteRenderer* {
            const Object* branch = &o;
            for (Object* a = o.parent(); a; branch = a, a = a->parent()) {
                for (Object* c : a->children()) {
                    if (c == branch) continue;
                    if (auto it = visibleIn.find(c); it != visibleIn.end()) return it->second;
                }
                if (auto* s = a->component<SpriteRenderer>(); s && s->isVisible()) return s;
            }
            return nullptr;
        };
        // The camera that draws the panel must draw the part too, where it stands.
        auto check = [&](Object& o, const Rect& bounds, const char* what) {
            const SpriteRenderer* panel = panelOf(o);
            if (!panel) return;
            const Object& p = panel->object();
            const float panelZ = p.transform.position().z, z = o.transform.position().z;
            for (Camera* cam : camerasFrontFirst(e)) {
                Camera2D view = cam->view();
                const Vec2 screen = zb::Screen::size();
                if (!view.drawsLayer(p.layer) || !view.sees(panel->bounds(), panelZ, p.layer, screen)) continue;
                if (!view.sees(bounds, panelZ, p.layer, screen) || view.sees(bounds, z, o.layer, screen)) continue;
                add({"undrawn", name_, o.path(),
                     std::string("a ") + what + " that the camera of " + p.path() +
                         " does not draw (" + (view.drawsLayer(o.layer) ? "its depth" : "its layer") +
                         ") while that panel is shown",
                     profile.name, at});
                return;
            }
        };
        forEachObject(e, [&](Object& o) {
            if (!o.isLive()) return;
            if (auto* t = o.component<TextMesh>(); t && t->enabled && !t->shownText().empty())
                check(o, t->bounds(), "text");
            if (auto* s = o.component<SpriteRenderer>(); s && s->enabled && s->image())
                check(o, s->bounds(), hasPressComponent(o) ? "button" : "picture");
        });
        // Screen images are drawn by a camera that draws the screen's own layer.
        bool screenCamera = false;
        for (Camera* cam : camerasFrontFirst(e)) screenCamera |= cam->view().drawsScreenImages;
        if (!screenCamera)
            for (ScreenImage* img : Graphics::of(e).screenImages())
                if (img->isRunning() && img->image())
                    add({"undrawn", name_, img->object().path(),
                         "a screen picture with no camera that draws screen pictures", profile.name, at});
    }

    void checkMustShow(Engine& e, const Profile& profile, const std::vector<std::string>& at) {
        for (const auto& rule : options_.mustShow) {
            if (rule.value("scene", "") != e.currentScene().name) continue;
            if (rule.contains("profile") && rule["profile"] != profile.name) continue;
            Object* when = e.find(rule.value("whenShown", ""));
            if (!when || !when->isLive()) continue;
            bool shown = false;
            forEachObject(*when, [&](Object& o) {
                if (auto* s = o.component<SpriteRenderer>(); s && s->isVisible()) shown = true;
                if (auto* i = o.component<ScreenImage>(); i && i->isRunning()) shown = true;
            });
            if (!shown) continue;
            const std::regex wanted(rule.value("text", ""), std::regex::icase);
            bool found = false;
            forEachObject(e, [&](Object& o) {
                if (auto* t = o.component<TextMesh>(); t && t->isVisible() && std::regex_search(t->shownText(), wanted))
                    found = true;
            });
            if (!found)
                add({"must-show", name_, rule.value("whenShown", "") + ": " + rule.value("text", ""),
                     rule.value("why", ""), profile.name, at});
        }
    }

    std::vector<Action> actionsOn(const Look& look, const std::vector<Action>& path) const {
        std::vector<Action> out;
        for (const Shown& b : look.buttons) {
            if (!b.pressable) continue;
            Action a;
            a.kind = Action::Kind::Tap;
            a.target = b.path;
            a.window = zb::Screen::toWindow({b.screen.x + b.screen.width / 2, b.screen.y + b.screen.height / 2});
            // A button must do something. A move button of the hero is not held to that: it
            // may rightly do nothing in the air, in a pop-up or while paused. Nor is a tap area
            // without a picture (the story's "tap anywhere").
            a.button = !b.decorative && !b.control && b.pictured;
            out.push_back(a);
        }
        for (const std::string& k : options_.keys) {
            Action a;
            a.kind = Action::Kind::Key;
            a.target = k;
            out.push_back(a);
        }
        Action screen;
        screen.kind = Action::Kind::TapScreen;
        screen.target = "the screen";
        screen.window = {float(zb::Screen::width()) / 2, float(zb::Screen::height()) / 2};
        out.push_back(screen);
        Action wait;
        wait.kind = Action::Kind::Wait;
        out.push_back(wait);
        if (path.empty())
            if (auto replay = finishReplay()) {
                Action finish;
                finish.kind = Action::Kind::Finish;
                finish.target = *replay;
                out.push_back(finish);
            }
        return out;
    }

    void exploreProfile(const Profile& profile) {
        struct Node {
            std::vector<Action> path;
            Look look;
        };
        Outcome first = play(profile, {});
        if (!first.ok) {
            add({"crash", name_, "start", first.error, profile.name, {}});
            return;
        }
        name_ = result_.scene = first.look.scene;
        std::set<std::string> seen{first.look.key};
        std::deque<Node> queue{{{}, first.look}};
        int screens = 0;
        while (!queue.empty() && screens < options_.maxScreens) {
            Node node = std::move(queue.front());
            queue.pop_front();
            ++screens;
            result_.screens.push_back({node.look.key, node.look.scene, profile.name, int(node.path.size()), node.path});
            if (int(node.path.size()) >= options_.maxDepth) continue;
            // What the screen does by itself over one action's time, to tell a dead button by.
            std::optional<Look> idle;
            for (const Action& a : actionsOn(node.look, node.path)) {
                std::vector<Action> path = node.path;
                path.push_back(a);
                Outcome out = play(profile, path);
                if (!out.ok) {
                    add({"crash", name_, a.label(), out.error, profile.name, labels(path)});
                    continue;
                }
                const Look& to = out.look;
                std::string target = to.quit ? "quit" : to.loads > 0 ? "scene:" + to.scene : to.key;
                if (target != node.look.key || a.kind == Action::Kind::Tap)
                    result_.transitions.push_back({node.look.key, a.label(), target, profile.name, to.prefs});
                if (a.button && to.loads == 0 && !to.quit) {
                    if (!idle) {
                        Outcome still = play(profile, node.path, options_.settleFrames);
                        if (still.ok) idle = still.look;
                    }
                    if (idle && idle->digest == to.digest)
                        add({"dead-button", name_, a.target,
                             "pressing it changes nothing: no screen, scene, sound or saved value",
                             profile.name, labels(path)});
                }
                if (to.loads > 0 || to.quit) continue;
                if (seen.insert(to.key).second) queue.push_back({path, to});
            }
        }
    }

    void checkLeaving() {
        for (const Transition& t : result_.transitions)
            if (t.to == "quit" || (t.to.starts_with("scene:") && t.to != "scene:" + sceneName()))
                return;
        add({"no-way-out", name_, name_,
             "no button, key or tap the robot found leads to another scene", "", {}});
    }

    std::string sceneName() const { return name_; }

    const ExploreOptions& options_;
    ExploreResult result_;
    std::string name_ = options_.scene;  // the scene's own name once it has loaded
    std::vector<std::pair<const Profile*, std::vector<Action>>> slowPaths_;
    bool remeasuring_ = false;

};

}  // namespace

const std::set<std::string, std::less<>>& pressComponents() {
    static const std::set<std::string, std::less<>> names = {"TapMessage", "GoButton", "GoButtonHopper",
                                                             "MyButton", "PressDown"};
    return names;
}

std::string Action::label() const {
    switch (kind) {
        case Kind::Tap: return "tap " + target;
        case Kind::TapScreen: return "tap the screen";
        case Kind::Key: return "key " + target;
        case Kind::Wait: return "wait";
        case Kind::Finish: return "play to the end";
    }
    return "?";
}

nlohmann::json Action::toJson() const { return label(); }

nlohmann::json Finding::toJson() const {
    return {{"kind", kind}, {"scene", scene}, {"subject", subject}, {"detail", detail},
            {"profile", profile}, {"path", path}};
}

nlohmann::json ExploreResult::toJson() const {
    nlohmann::json j;
    j["scene"] = scene;
    j["runs"] = runs;
    j["frames"] = frames;
    j["slowestFrameMs"] = slowestFrameMs;
    j["seconds"] = seconds;
    j["screens"] = nlohmann::json::array();
    for (const Visited& s : screens) {
        nlohmann::json path = nlohmann::json::array();
        for (const Action& a : s.path) path.push_back(a.label());
        j["screens"].push_back({{"key", s.key}, {"scene", s.scene}, {"profile", s.profile},
                                {"depth", s.depth}, {"path", path}});
    }
    j["transitions"] = nlohmann::json::array();
    for (const Transition& t : transitions)
    {
        nlohmann::json one = {{"from", t.from}, {"action", t.action}, {"to", t.to}, {"profile", t.profile}};
        if (!t.prefs.empty()) one["prefs"] = t.prefs;
        j["transitions"].push_back(one);
    }
    j["findings"] = nlohmann::json::array();
    for (const Finding& f : findings) j["findings"].push_back(f.toJson());
    return j;
}

ExploreResult explore(const ExploreOptions& options) { return Explorer(options).run(); }

}  // namespace zb::robot
