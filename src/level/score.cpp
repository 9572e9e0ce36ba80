/*
 * Keeps the running counts of books, halas, points and lives in a level and shows them on screen.
 * Pickups only change the counters; the step method later compares each one with the value last
 * drawn and rewrites the text if it differs, while lives are redrawn at once. The first frame has
 * to find the scene's text and heart objects before any of this shows. Endless levels add distance
 * to the points and drop the "count/total" form.
 */
#include "level/score.hpp"

#include <array>
#include <utility>

#include "data/level_progress.hpp"
#include "data/store_data.hpp"
#include "level/hero_links.hpp"
#include "level/manager.hpp"
#include "level/player.hpp"
#include "level/player_controller.hpp"
#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"
#include "platform/services.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {

// Ties a pop-up's name to its points and, through a member pointer, to the Score field holding its
// prefab, so one table serves both lookup and loading.
struct PopUp {
    const char* name;
    int points;
    Prefab Score::*field;
};

constexpr std::array<PopUp, 7> kPopUps{{
    {"Score10", 10, &Score::Score10},
    {"Score20", 20, &Score::Score20},
    {"Score25", 25, &Score::Score25},
    {"Score50", 50, &Score::Score50},
    {"Score75", 75, &Score::Score75},
    {"Score100", 100, &Score::Score100},
    {"Score250", 250, &Score::Score250},
}};

// Matches the whole name exactly; the pointer returned leads into the constant table, so it stays
// valid.
const PopUp* popUpOf(const std::string& name) {
    for (const PopUp& p : kPopUps)
        if (name == p.name) return &p;
    return nullptr;
}

void show(const Ref<Object>& object, bool active) {
    if (object) object->setLive(active);
}

TextMesh* textMeshOf(Object* object) {
    return object ? object->component<TextMesh>() : nullptr;
}

}  // namespace

// A null mesh is skipped, so a scene that lacks one of the text objects still runs.
void Score::setText(const Ref<TextMesh>& mesh, const std::string& text) {
    if (!mesh) return;
    mesh->text = text;
    mesh->Commit();
}

int Score::PointsOf(const std::string& scoreNum) {
    const PopUp* p = popUpOf(scoreNum);
    return p ? p->points : 0;
}

// The result points into this Score, so it must not outlive it.
const Prefab* Score::templateOf(const std::string& scoreNum) const {
    const PopUp* p = popUpOf(scoreNum);
    return p ? &(this->*(p->field)) : nullptr;
}

// The saved total grows right away by the same amount as the level's count, so books are kept even
// if the level is not finished.
void Score::AddBooks(int num) {
    books += num;
    prefs().writeInt(progress::kTotalBooks, prefs().readInt(progress::kTotalBooks) + num);
}

void Score::CollectBook() {
    AddBooks(1);
}

void Score::AddHalas(int num) {
    halas += num;
}

void Score::CollectHala() {
    halas += 1;
}

void Score::AddScore(int num) {
    score += num;
}

// An unknown name neither scores nor spawns. "Score25" adds 25 points and puts its pop-up at the
// given x and y with z 0.
void Score::Collect(const std::string& ScoreNum, float ObjectX, float ObjectY,
                    Quat ObjectRotation) {
    const Prefab* tpl = templateOf(ScoreNum);
    if (!tpl) return;
    score += PointsOf(ScoreNum);
    engine().spawn(*tpl, Vec3{ObjectX, ObjectY, 0}, ObjectRotation);
}

// Takes a change, not a new total, so 0 just redraws. Up to three lives show as hearts; from four
// on, one heart, the X and a number stand in. Going from 3 to 4 leaves Life1 lit beside "4".
void Score::ChangeFaithBar(int num) {
    life += num;
    switch (life) {
        case 3:
            show(Life1, true), show(Life2, true), show(Life3, true);
            break;
        case 2:
            show(Life1, true), show(Life2, true), show(Life3, false);
            break;
        case 1:
            show(Life1, true), show(Life2, false), show(Life3, false);
            break;
        case 0:
            show(Life1, false), show(Life2, false), show(Life3, false);
            break;
        default:
            show(Life1, true), show(Life2, false), show(Life3, false);
            if (HeartCount)
                if (TextMesh* count = HeartCount->component<TextMesh>()) {
                    count->text = std::to_string(life);
                    count->Commit();
                }
            break;
    }
    show(XSymbol, life >= 4);
    show(HeartCount, life >= 4);
}

void Score::onCreate() {
    Instance = this;
}

void Score::onFirstFrame() {
    Engine& e = engine();
    const bool endless = Manager::Instance && Manager::Instance->endless;

    // Totals are counted once here, so books added to the scene later do not raise the maximum.
    MaxBooksNum = static_cast<int>(e.findAllByTag("Book").size());
    MaxBooks = std::to_string(MaxBooksNum);
    Books = e.find("BooksNum");
    BooksNum = textMeshOf(Books.get());
    MyScore = e.find("GuiCamera/Score");
    ScoreText = textMeshOf(MyScore.get());

    if (!endless) {
        MaxHalasNum = static_cast<int>(e.findAllByTag("Hala").size());
        MaxHalas = std::to_string(MaxHalasNum);
        Halas = e.find("HalasNum");
        HalasNum = textMeshOf(Halas.get());
    }

    if (endless) {
        setText(BooksNum, std::to_string(books));
        distanceScore = distance + score;
        setText(ScoreText, "Score: " + std::to_string(distanceScore));
    } else {
        setText(BooksNum, std::to_string(books) + "/" + MaxBooks);
        setText(HalasNum, std::to_string(halas) + "/" + MaxHalas);
        setText(ScoreText, "Score: " + std::to_string(score));
    }

    Life1 = e.find("Life1");
    Life2 = e.find("Life2");
    Life3 = e.find("Life3");
    XSymbol = e.find("PowerBar/XSymbol");
    HeartCount = e.find("PowerBar/HeartCount");
    loadPopUps();

    // Set after the hearts are found, because the redraw that follows needs both. It replaces any
    // earlier value of life.
    life = endless ? StoreData::Instance->TotalLives() : 3;
    ChangeFaithBar(0);
}

void Score::loadPopUps() {
    for (const PopUp& p : kPopUps)
        this->*(p.field) = resources::loadPrefab(std::string("Score/") + p.name);
}

void Score::onStep() {
    // Saves a new record as soon as it is passed. In endless mode the total compared is the one
    // from before this step's update below.
    if (prefs().readInt(progress::kEndlessRunnerTotalScore) < distanceScore)
        prefs().writeInt(progress::kEndlessRunnerTotalScore, distanceScore);

    if (PlayerController* pc = PlayerController::Instance.get()) {
        const bool messiah = HeroPowerModes::Instance && HeroPowerModes::Instance->inMessiahMode();
        // Messiah mode holds the death back; if life is still 0 when it ends, the next step
        // triggers it. Clearing playerAlive keeps this from repeating.
        if (pc->run && !messiah && life <= 0 && pc->playerAlive) {
            pc->playerAlive = false;
            pc->DeadFromFaithBar = true;
        }
    }

    if (Manager::Instance && Manager::Instance->endless) {
        // The body and the controller share the hero object; either gives its position.
        Component* hero = Player::Instance ? static_cast<Component*>(Player::Instance.get())
                                           : PlayerController::Instance.get();
        // One point per 50 units, fraction dropped: x = 1240 gives 24. It follows the current
        // position, so moving back lowers it; with no hero the last distance stays.
        if (hero) distance = static_cast<int>(hero->transform().position().x / 50);
        if (books != oldBooks) {
            setText(BooksNum, std::to_string(books));
            oldBooks = books;
        }
        distanceScore = distance + score;
        if (distanceScore != oldDistanceScore) {
            setText(ScoreText, "Score: " + std::to_string(distanceScore));
            oldDistanceScore = distanceScore;
        }
        // Leaves before the code below can write the "count/total" texts.
        return;
    }

    if (books != oldBooks) {
        setText(BooksNum, std::to_string(books) + "/" + MaxBooks);
        oldBooks = books;
    }
    if (halas != oldHalas) {
        setText(HalasNum, std::to_string(halas) + "/" + MaxHalas);
        oldHalas = halas;
    }
    if (score != oldScore) {
        setText(ScoreText, "Score: " + std::to_string(score));
        oldScore = score;
    }
}

ZB_COMPONENT(Score, f.field("topScore", &Score::topScore)
                        .field("life", &Score::life)
                        .message("CollectBook", &Score::CollectBook)
                        .message("CollectHala", &Score::CollectHala)
                        .message("ChangeFaithBar", &Score::ChangeFaithBar)
                        .message("AddScore", &Score::AddScore))

}  // namespace zb
