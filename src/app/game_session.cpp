#include "app/game_session.hpp"

#include <random>

#include "app/engine_services.hpp"
#include "app/online.hpp"
#include "menus/debug_game.hpp"
#include "platform/audio.hpp"
#include "platform/gfx/graphics.hpp"
#include "platform/input_dispatch.hpp"
#include "platform/loader.hpp"
#include "platform/mouse_press.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "platform/screen.hpp"

namespace zb::app {

namespace {

// Story levels are maps; a map without a build index has no level number to save progress under.
bool isTestRunMap(const SceneInfo& scene) {
    return scene.buildIndex < 0 && scene.file.ends_with(".tmj");
}

std::shared_ptr<Prefs> copyOfPrefs(const Prefs& player) {
    auto copy = std::make_shared<Prefs>(Prefs::inMemory());
    for (const Prefs::Entry& e : player.entries()) {
        switch (e.type()) {
            case Prefs::Type::Int: copy->writeInt(e.key, std::get<int>(e.value)); break;
            case Prefs::Type::Float: copy->writeFloat(e.key, std::get<float>(e.value)); break;
            case Prefs::Type::String: copy->writeString(e.key, std::get<std::string>(e.value)); break;
        }
    }
    return copy;
}

// Whether typed text goes into a password field now: a recording never writes a password down.
bool typingIntoPassword(Engine& engine) {
    for (const Widget* w : Graphics::of(engine).widgets())
        if (const auto* field = dynamic_cast<const InputField*>(w); field && field->focused && field->password)
            return true;
    return false;
}

uint64_t systemSeed() {
    std::random_device device;
    return (uint64_t{device()} << 32) ^ device();
}

}  // namespace

GameSession::GameSession(RunOptions options) : options_(std::move(options)) {
    seed_ = options_.seed.value_or(kDefaultSeed);
    engine_.random.seed(seed_);
    Screen::setSize(options_.width, options_.height);
    input_->setScreenHeight(static_cast<float>(options_.height));
    DebugGame::forcedOn = options_.debug;
}

GameSession::~GameSession() {
    if (prefs_) prefs_->Flush();
    if (houseAds_ && &ads::service() == houseAds_.get()) ads::install(nullptr);
}

bool GameSession::start(std::string& error) {
    // At the default location whatever lies there is our own save; a damaged one is moved
    // aside. A path the player names that holds something else is the player's, not ours:
    // stop rather than play without saving into it.
    const bool ownSave = options_.prefsFile.empty();
    std::string noFolder;
    std::string prefsFile = ownSave ? Prefs::defaultPath(&noFolder) : options_.prefsFile;
    if (ownSave && prefsFile.empty())
        log::error("no folder for the game's data can be made ({}); progress is kept for this run only",
                   noFolder.empty() ? "the platform has none" : noFolder);
    prefsLock_.emplace(prefsFile);
    if (prefsLock_->inUse()) {
        error = "the prefs store " + prefsFile + " is in use by another copy of the game: close that one first";
        return false;
    }
    prefs_ = std::make_shared<Prefs>(prefsFile, ownSave ? Prefs::Access::OwnSave : Prefs::Access::ReadWrite);
    if (!prefs_->refusal().empty()) {
        error = "the prefs store " + prefs_->refusal();
        return false;
    }
    engine_.setService<Prefs>(prefs_);

    std::optional<uint64_t> replaySeed;
    if (!options_.inputFile.empty()) {
        ReplayLoad load = ReplayReader::load(options_.inputFile);
        if (!load.ok()) {
            error = load.error;
            return false;
        }
        replaySeed = load.seed;
        replay_.emplace(std::move(load.events));
        replay_->resolveTarget = [this](const std::string& target) {
            return screenCentreOf(engine_, target);
        };
    }
    // A player's start has fresh luck; anything scripted repeats, and a recording keeps the
    // seed so that it repeats too.
    const bool scripted = options_.headless || !options_.inputFile.empty();
    seed_ = options_.seed ? *options_.seed : replaySeed ? *replaySeed : scripted ? kDefaultSeed : systemSeed();
    engine_.random.seed(seed_);
    if (!options_.recordFile.empty()) {
        if (!recorder_.open(options_.recordFile, error)) return false;
        recorder_.recordSeed(seed_);
        input_->setObserver([this](const InputEvent& e) {
            if (e.kind == InputEvent::Kind::Text && typingIntoPassword(engine_)) {
                if (!passwordLeftOut_) log::info("Replay: what is typed into a password field is not recorded");
                passwordLeftOut_ = true;
                return;
            }
            recorder_.record(static_cast<int>(engine_.time.frameNumber), e);
        });
    }
    // Live events first, then the replay's, then touches on screen images become presses.
    installInput(engine_, input_, [this](InputState& in, long frame) {
        if (liveFeed_) liveFeed_(in);
        if (replay_) replay_->apply(static_cast<int>(frame), in);
        if (houseAds_) houseAds_->frame(in);
        Graphics::of(engine_).derivePointerPresses(in);
        deliverMousePresses(engine_, in);
    });
    if (dynamic_cast<ads::UnavailableService*>(&ads::service())) {
        houseAds_ = std::make_shared<ads::HouseService>(engine_);
        ads::install(houseAds_);
    }
    installEngineServices(engine_, options_);
    installOnline(engine_, prefs_->path());

    std::string listError;
    auto build = loader::loadBuildList("scenes/build.json", listError);
    if (!listError.empty()) log::warning("{}", listError);
    engine_.setBuildList(std::move(build));

    std::string scene = options_.scene.empty() ? kFirstScene : options_.scene;
    // The copy is in place before the scene's objects wake, since some read or write prefs then.
    if (auto info = engine_.resolveScene(scene); info && isTestRunMap(*info)) {
        testRun_ = true;
        engine_.setService<Prefs>(copyOfPrefs(*prefs_));
    }
    if (!engine_.loadSceneNow(scene)) {
        error.clear();  // the engine has logged the one line that says why
        return false;
    }
    if (testRun_)
        log::info("test run: {} is not in the build list, so this run keeps no progress",
                  engine_.currentScene().file);
    return true;
}

void GameSession::pause() {
    if (prefs_) prefs_->Flush();
    if (Audio* audio = engine_.service<Audio>()) audio->setPaused(true);
}

void GameSession::resume() {
    if (Audio* audio = engine_.service<Audio>()) audio->setPaused(false);
}

}  // namespace zb::app
