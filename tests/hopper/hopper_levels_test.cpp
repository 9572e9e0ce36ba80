// The tap-to-fly levels flown by a simple pilot that taps the jump button to hold the height of
// the next gap: whatever heights the pipes draw, each level can be finished with taps alone.
// With ZOLBAR_RECORD_HOPPER_REPLAYS set to a folder, the seed-1 flights are written there as
// the levels' finishing replays.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "app/game_session.hpp"
#include "data/level_progress.hpp"
#include "data/store_data.hpp"
#include "hopper/manager_hopper.hpp"
#include "hopper/player_controller_hopper.hpp"
#include "hopper/score_hopper.hpp"
#include "platform/screen_image.hpp"
#include "scenario/run_zolbar.hpp"

namespace zb {
namespace {

constexpr float kGapAbovePipe = 270;  // the middle of the gap, above the pipe's origin

struct Flight {
    bool finished = false;
    bool died = false;
    int books = 0;
    int halas = 0;
    int totalBooks = -1;
    bool endlessOpen = false;
    long frames = 0;
    Vec3 where;  // the hero at the end
};

// The height to hold: the middle of the next pipe's gap; after the last pipe, clear of the
// spikes still ahead, then none.
float targetHeight(Engine& e, float heroX) {
    float best = std::numeric_limits<float>::max();
    float target = -1000;
    for (Object* o : e.roots()) {
        const float x = o->transform.position().x;
        if (o->name == "Spikes" && x > heroX - 200 && x < heroX + 500) target = 200;
    }
    for (Object* o : e.roots()) {
        if (o->name != "Pipe(Clone)" || o->isDestroyed()) continue;
        const Vec3 p = o->transform.position();
        if (p.x + 70 < heroX || p.x > best) continue;
        best = p.x;
        target = p.y + kGapAbovePipe;
    }
    return target;
}

Flight fly(int level, uint64_t seed, const std::string& recordTo = {}) {
    test::TempDir tmp;
    app::RunOptions o;
    o.prefsFile = tmp.file("p.sqlite");
    o.scene = std::to_string(level);
    o.headless = true;
    o.seed = seed;
    o.recordFile = recordTo;
    app::GameSession session(o);
    std::string error;
    if (!session.start(error)) {
        ADD_FAILURE() << error;
        return {};
    }
    Engine& e = session.engine();
    long frame = 0;
    long lastTap = -100;
    session.setLiveInput([&](InputState& in) {
        const float h = static_cast<float>(o.height);
        if (frame == 5) in.onTap(640, h / 2);  // the start button
        PlayerControllerHopper* hero = PlayerControllerHopper::Instance.get();
        if (frame < 30 || !hero || !hero->playerAlive || !hero->run) return;
        Object* button = e.find("GUI/JumpButton");
        ScreenImage* image = button ? button->component<ScreenImage>() : nullptr;
        if (!image || !button->isLive()) return;
        const Vec3 p = hero->transform().position();
        const float vy = hero->moveDirection.y;
        const float rise = vy > 0 ? vy * vy / (2.0f * hero->gravity) : 0;
        if (p.y + rise < targetHeight(e, p.x) - 40 && frame - lastTap > 6) {
            const Rect r = image->screenRect();
            in.onTap(r.x + r.width / 2, h - (r.y + r.height / 2));
            lastTap = frame;
        }
    });
    Flight f;
    for (; frame < 60 * 60; ++frame) {
        session.frame(app::kHeadlessStep);
        PlayerControllerHopper* hero = PlayerControllerHopper::Instance.get();
        if (hero && !hero->playerAlive) {
            f.died = true;
            f.where = hero->transform().position();
            break;
        }
        if (session.prefs().readInt(progress::LevelKey(level + 1)) == 1) {
            f.finished = true;
            break;
        }
    }
    // Past the end menu's count-up, so that the endless opening has happened.
    for (int i = 0; f.finished && i < 6 * 60; ++i) session.frame(app::kHeadlessStep);
    f.frames = frame;
    if (ScoreHopper::Instance) {
        f.books = ScoreHopper::Instance->books;
        f.halas = ScoreHopper::Instance->halas;
    }
    f.totalBooks = session.prefs().readInt(progress::kTotalBooks);
    f.endlessOpen = StoreData::Instance && StoreData::Instance->EndlessModeOpen();
    return f;
}

TEST(HopperLevels, APilotTappingThroughTheGapsFinishesEachLevelForAnyPipeHeights) {
    const char* recordDir = std::getenv("ZOLBAR_RECORD_HOPPER_REPLAYS");
    for (int level : {10, 20}) {
        for (uint64_t seed : {1u, 2u, 7u}) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            std::string record;
            if (recordDir && seed == 1)
                record =
                    std::string(recordDir) + "/level" + std::to_string(level) + "-finish.jsonl";
            const Flight f = fly(level, seed, record);
            EXPECT_TRUE(f.finished) << "died: " << f.died << " at frame " << f.frames << " at x "
                                    << f.where.x << " y " << f.where.y;
            EXPECT_GT(f.books, 0);
            // The level's books count on its counter only, never in the balance.
            EXPECT_EQ(f.totalBooks, 0);
            EXPECT_TRUE(f.endlessOpen);
        }
    }
}

}  // namespace
}  // namespace zb
