/*
 * Keeps the level's counters and redraws them as text at every step. The pipes may deliver the
 * books total after the first frame here, since the labels are rebuilt from the current values
 * each time.
 */
#include "hopper/score_hopper.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {

TextMesh* textMeshOf(Object* object) {
    return object ? object->component<TextMesh>() : nullptr;
}

void show(const Ref<Object>& object, bool active) {
    if (object) object->setLive(active);
}

}  // namespace

void ScoreHopper::onCreate() {
    Score::onCreate();
    Instance = this;
}

void ScoreHopper::onFirstFrame() {
    Engine& e = engine();
    // The books total comes from the pipes (RandomPipesHopper), not from the tags.
    Books = e.find("BooksNum");
    BooksNum = textMeshOf(Books.get());
    MyScore = e.find("PowerBar/Score");
    ScoreText = textMeshOf(MyScore.get());
    // The challah total is fixed at three, not counted from the scene.
    MaxHalasNum = 3;
    MaxHalas = "3";
    Halas = e.find("HalasNum");
    HalasNum = textMeshOf(Halas.get());
    Life1 = e.find("Life1");
    Life2 = e.find("Life2");
    Life3 = e.find("Life3");
    loadPopUps();
    life = 1;
    // Adding nothing changes no life but draws the hearts for the one just set: the first shows,
    // the others hide.
    ChangeFaithBar(0);
}

void ScoreHopper::AddBooks(int num) {
    books += num;
}

void ScoreHopper::CollectBook() {
    books += 1;
}

void ScoreHopper::ChangeFaithBar(int num) {
    life += num;
    // The count itself is not clamped: a fourth life is stored as 4 while the three hearts stay
    // lit.
    if (life < 0 || life > 3) return;
    show(Life1, life >= 1);
    show(Life2, life >= 2);
    show(Life3, life >= 3);
}

void ScoreHopper::onStep() {
    // With nine pipes of two books each, seven collected books read "7/18".
    setText(BooksNum, std::to_string(books) + "/" + MaxBooks);
    setText(HalasNum, std::to_string(halas) + "/" + MaxHalas);
    setText(ScoreText, "Score: " + std::to_string(score));
}

ZB_COMPONENT(ScoreHopper, f.inherits<Score>());

}  // namespace zb
