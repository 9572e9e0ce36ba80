/*
 * Finds the level's menus, buttons and texts by name at the first frame, hides the menus, and
 * later shows them through timed routines. StartMenuDead and StartMenuEnd store the result at once
 * and leave the menu to a routine that waits. StartCountDown and CountDownRoutine call each other
 * until the number runs out and the hero's pause is cleared. Scene objects and most other
 * components are optional here: the small helpers and the Instance checks skip what a scene lacks.
 */
#include "level/manager.hpp"

#include <string>

#include "data/game_settings.hpp"
#include "data/level_progress.hpp"
#include "data/sound.hpp"
#include "endless/endless_high_score.hpp"
#include "level/hero_links.hpp"
#include "level/mission_loader.hpp"
#include "level/player_controller.hpp"
#include "level/score.hpp"
#include "platform/animator.hpp"
#include "platform/input.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/screen_image.hpp"
#include "platform/services.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {

void show(const Ref<Object>& object, bool active) {
    if (object) object->setLive(active);
}

bool showing(const Ref<Object>& object) {
    return object && object->isLive();
}

// The new text is committed right after it is set; a mesh the scene lacks is skipped.
void setText(const Ref<TextMesh>& mesh, const std::string& text) {
    if (!mesh) return;
    mesh->text = text;
    mesh->Commit();
}

// Takes the result of find directly, so a missing object and a missing component both end as null.
template <class T>
T* componentOf(Object* object) {
    return object ? object->component<T>() : nullptr;
}

}  // namespace

void Manager::onCreate() {
    Instance = this;
}

void Manager::onFirstFrame() {
    Engine& e = engine();
    CurrentLevel = e.currentScene().buildIndex;
    if (!ownPause_ && PlayerController::Instance) PlayerController::Instance->pause = false;

    PauseButtonObj = e.find("PauseButton");
    PauseButton = componentOf<ScreenImage>(PauseButtonObj.get());
    RestartButtonObj = e.find("RestartButton");
    RestartButton = componentOf<ScreenImage>(RestartButtonObj.get());

    // With ownPause_ nothing is loaded, so the spawn below happens only if PauseMenu was filled
    // some other way.
    if (!ownPause_) PauseMenu = resources::loadPrefab(kPauseMenuPath);
    if (PauseMenu)
        PauseMenuInstance = e.spawn(PauseMenu, {500, 350, -450}, transform().rotation());

    CountDown = e.find("CountDown");
    CountDownText = componentOf<TextMesh>(CountDown.get());
    show(CountDown, false);

    // The endless result menu is stored in MenuDead too, so StartMenuDead and StartCountDown work
    // the same in both kinds of level. MenuEnd stays null there, and show ignores it.
    if (endless) {
        MenuDead = e.find("MenuEndless");
        EndlessMenuScore = componentOf<TextMesh>(e.find("MenuEndless/Score"));
        EndlessMenuDistance = componentOf<TextMesh>(e.find("MenuEndless/Distance"));
        EndlessMenuBooks = componentOf<TextMesh>(e.find("MenuEndless/Books"));
        if (endlessHiScoreText_)
            EndlessHiScore = componentOf<TextMesh>(e.find("MenuEndless/HiScore"));
    } else {
        MenuDead = e.find("MenuDead");
    }

    EndRabbiDead = componentOf<Animator>(e.find("EndRabbiDead/Rabbi"));

    if (!endless) {
        MenuEnd = e.find("MenuEnd");
        mission1 = e.find("MenuEnd/EndStar1");
        mission2 = e.find("MenuEnd/EndStar2");
        mission3 = e.find("MenuEnd/EndStar3");
        // The stars start hidden; MissionLoader::CheckMission turns on those earned in this run.
        show(mission1, false);
        show(mission2, false);
        show(mission3, false);
        EndScore = e.find("EndScore");
        EndScoreNum = componentOf<TextMesh>(EndScore.get());
        EndBooksCount = e.find("EndBooksCount");
        EndBooksCountNum = componentOf<TextMesh>(EndBooksCount.get());
        EndHalasCount = e.find("EndHalasCount");
        EndHalasCountNum = componentOf<TextMesh>(EndHalasCount.get());
        EndRabbi = componentOf<Animator>(e.find("EndRabbi/Rabbi"));
        show(MenuEnd, false);
    }

    show(MenuDead, false);
}

void Manager::onFrame() {
    InputState& in = input();
    if (in.keyPressed("escape")) engine().queueScene(endless ? "TournamentScreen" : "LevelsMenu");
    if (in.keyPressed("r")) RestartLevel();
    if (RestartButton)
        for (const Touch& touch : in.touches())
            if (touch.phase == TouchPhase::Began && RestartButton->HitTest(touch.position))
                RestartLevel();
}

void Manager::RestartLevel() {
    const SceneInfo& scene = engine().currentScene();
    // A scene started from a file outside the build list has no index to reload by.
    if (scene.buildIndex >= 0) {
        engine().queueScene(scene.buildIndex);
    } else {
        engine().queueScene(scene.file);
    }
}

void Manager::hideControls() {
    if (Object* gui = engine().find("GUI"))
        if (auto* controls = gui->component<HeroControls>()) controls->hideAllControls();
}

// The result is offered before the routine starts, because MenuDeadRoutine commits the high-score
// text. A score of 120 and a distance of 300 are offered as 420.
void Manager::StartMenuDead() {
    // The endless run's result goes to the scene's high score, which the death menu shows.
    if (endless && Score::Instance)
        EndlessHighScore::OfferEndlessResult(Score::Instance->score + Score::Instance->distance);
    startRoutine(MenuDeadRoutine());
    hideControls();
}

// Counted from the start: texts and death sound at once, buttons slide out after 2 seconds, the
// menu opens at 2.5, and the second sound and the Losing animation follow at 3.5.
Routine Manager::MenuDeadRoutine() {
    if (GameSettings::Instance) GameSettings::Instance->StopLevelAudio();
    if (Sound::Instance) Sound::Instance->PlayAudioDeadLevel();
    if (endless && Score::Instance) {
        const Score& s = *Score::Instance;
        setText(EndlessMenuScore, std::to_string(s.score + s.distance));
        setText(EndlessMenuDistance, std::to_string(s.distance) + " M");
        setText(EndlessMenuBooks, std::to_string(s.books));
        if (EndlessHiScore) EndlessHiScore->Commit();
    }
    co_await wait(2);
    if (HeroButtons::Instance) HeroButtons::Instance->SlideDown();
    co_await wait(0.5f);
    show(MenuDead, true);
    co_await wait(1);
    if (Sound::Instance) Sound::Instance->PlayAudioOyVey();
    if (EndRabbiDead) EndRabbiDead->Play("Losing");
}

void Manager::StartMenuEnd() {
    if (hidesControls_) hideControls();
    if (HeroButtons::Instance) HeroButtons::Instance->SlideDown();

    // Both marks are written before the routine's 5-second wait, so leaving the scene during it
    // does not skip them. Finishing level 4 writes 1 under the key of level 5, while the top-score
    // mark belongs to level 4 itself; a score equal to topScore earns it.
    prefs().writeInt(progress::LevelKey(CurrentLevel + 1), 1);
    if (Score::Instance && Score::Instance->score >= Score::Instance->topScore)
        prefs().writeInt(progress::TopScoreKey(CurrentLevel), 1);

    startRoutine(MenuEndRoutine1());
}

// The counts are read after the wait, so they are the values of that moment. Texts, stars and
// beforeEndMenu come before the menu is shown, so it opens complete, and MenuEndRoutine2 adds its
// sound and animation one second later.
Routine Manager::MenuEndRoutine1() {
    co_await wait(5);
    if (Score::Instance) {
        const Score& s = *Score::Instance;
        setText(EndScoreNum, "Score: " + std::to_string(s.score));
        setText(EndBooksCountNum, std::to_string(s.books) + "/" + s.MaxBooks);
        setText(EndHalasCountNum, std::to_string(s.halas) + "/" + s.MaxHalas);
    }
    if (MissionLoader::Instance) MissionLoader::Instance->CheckMission();
    if (Sound::Instance) Sound::Instance->PlayAudioEndLevel();
    beforeEndMenu();
    show(MenuEnd, true);
    startRoutine(MenuEndRoutine2());
}

Routine Manager::MenuEndRoutine2() {
    co_await wait(1);
    if (Sound::Instance) Sound::Instance->PlayAudioMazalTov();
    if (EndRabbi) EndRabbi->Play("ThumbUp");
}

void Manager::StopMenuDead() {
    show(MenuDead, false);
}

void Manager::StopMenuEnd() {
    show(MenuEnd, false);
}

// Entered for a fresh count and again from CountDownRoutine after a step, so a menu that opens in
// between stops the chain: the number goes back to 3 and the hero's pause is left as it was. The
// text is made visible only at 3, where a fresh count begins.
void Manager::StartCountDown() {
    if (showing(MenuEnd) || showing(MenuDead)) {
        show(CountDown, false);
        countDownNum = 3;
        setText(CountDownText, "3");
        return;
    }
    if (countDownNum == 3) {
        setText(CountDownText, "3");
        show(CountDown, true);
    }
    startRoutine(CountDownRoutine());
}

Routine Manager::CountDownRoutine() {
    co_await wait(1.5f);
    if (countDownNum > 1) {
        countDownNum -= 1;
        setText(CountDownText, std::to_string(countDownNum));
        StartCountDown();
    } else {
        show(CountDown, false);
        countDownNum = 3;
        if (PlayerController::Instance) PlayerController::Instance->pause = false;
    }
}

ZB_COMPONENT(Manager, f.field("endless", &Manager::endless)
                          .field("countDownNum", &Manager::countDownNum)
                          .message("StartMenuDead", &Manager::StartMenuDead)
                          .message("StartMenuEnd", &Manager::StartMenuEnd)
                          .message("StopMenuDead", &Manager::StopMenuDead)
                          .message("StopMenuEnd", &Manager::StopMenuEnd)
                          .message("StartCountDown", &Manager::StartCountDown)
                          .message("RestartLevel", &Manager::RestartLevel))

}  // namespace zb
