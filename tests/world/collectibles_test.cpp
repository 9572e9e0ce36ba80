// Book and Hala: who may collect them, what each collection counts, scores, shows and plays, the
// real trigger path of the level's templates, and the drift toward the Angel of Books.
#include <gtest/gtest.h>

#include <string>

#include "data/sound.hpp"
#include "fixtures/frame/frame_world.hpp"
#include "level/player.hpp"
#include "level/score.hpp"
#include "platform/character_mover.hpp"
#include "platform/colliders.hpp"
#include "platform/log.hpp"
#include "platform/resources.hpp"
#include "world/book.hpp"
#include "world/hala.hpp"

namespace zb {
namespace {

// Adds 1 for each voice that is a one-shot and plays this clip, so looping voices are left out. It
// counts whatever voices the audio still lists, so a test that plays a clip more than once must
// compare two counts.
int oneShotsOf(const Audio& audio, const std::string& clip) {
    int n = 0;
    for (const AudioVoiceInfo& v : audio.voices()) n += v.oneShot && v.clip == clip;
    return n;
}

class CollectiblesTest : public ::testing::Test {
  protected:
    // A failed ASSERT here also keeps the test body from running, so the tests can use `s` and
    // Sound::Instance without checking them again.
    void SetUp() override {
        ASSERT_TRUE(w.load(0));  // the sound switch
        ASSERT_TRUE(w.load(1));
        w.frame();
        ASSERT_TRUE(Score::Instance);
        ASSERT_TRUE(Sound::Instance);
        s = Score::Instance.get();
    }
    // An item made from the level's template, at (x, y) with a rotation.
    Object& place(const std::string& name, Vec3 at, Quat rotation = {}) {
        Prefab p = resources::loadPrefab("Prefabs/Level/" + name);
        EXPECT_TRUE(p) << name;
        Object* o = w.engine->spawn(p, at, rotation);
        o->name = name;  // as the level names it: the angel finds items by name
        return *o;
    }
    // The collectibles tell who touched them by the name of the collider's object, so a bare box
    // with the right name is enough to act as the hero or the angel.
    Collider& toucher(const std::string& name) {
        return w.engine->CreateObject(name).attach<BoxCollider>();
    }
    // Calls the reaction directly, without a physics step, so its results can be read at once and
    // a second touch can follow in the same frame, while the item still exists.
    static void touch(Object& item, Collider& other) {
        if (auto* b = item.component<Book>()) b->onOverlapBegin(other);
        if (auto* h = item.component<Hala>()) h->onOverlapBegin(other);
    }
    // A missing object gives (-1, -1, -1) instead of a failure, so a test can expect absence by
    // comparing positions. Nothing under test may really be placed at that point.
    static Vec3 at(const char* name) {
        Object* o = Engine::current().find(name);
        return o ? o->transform.position() : Vec3{-1, -1, -1};
    }

    test::FrameWorld w;
    Score* s = nullptr;
};

TEST_F(CollectiblesTest, LevelTemplatesAreNamedTaggedAndCountedByTheScoreKeeper) {
    for (const char* name : {"Book", "Hala"}) {
        Prefab p = resources::loadPrefab(std::string("Prefabs/Level/") + name);
        ASSERT_TRUE(p) << name;
        Object* o = w.engine->spawn(p);
        EXPECT_EQ(o->tag, name);
        auto* trigger = o->component<SphereCollider>();
        ASSERT_NE(trigger, nullptr) << name;
        EXPECT_TRUE(trigger->isTrigger);
    }
    // Both objects keep their "(Clone)" names because they are spawned here directly and not
    // through place(), which renames them.
    EXPECT_TRUE(w.engine->find("Book(Clone)")->component<Book>()->BookExplode);
    const Hala* hala = w.engine->find("Hala(Clone)")->component<Hala>();
    EXPECT_TRUE(hala->HalaExplode);
    EXPECT_TRUE(hala->BookExplode);
    EXPECT_FLOAT_EQ(hala->smoothTime, 0.4f);
}

TEST_F(CollectiblesTest, ABookTakenByTheHeroIsBankedAtOnceWithTenPointsAndItsPopUp) {
    // Starting from 5 shows that the book is added to the stored total: 6 is expected, while
    // storing this run's count alone would give 1.
    w.prefs->writeInt("TotalBooks", 5);
    const Quat q = Quat::fromAngles(0, 0, 15);
    Object& book = place("Book", {400, 120, 3}, q);
    touch(book, toucher("Player"));
    // Counted and banked before the frame ends, not at the next HUD step.
    EXPECT_EQ(s->books, 1);
    EXPECT_EQ(w.prefs->readInt("TotalBooks"), 6);
    EXPECT_EQ(s->score, 10);
    // The pop-up stands 100 to the right of the book and 40 above it, (400 + 100, 120 + 40). Like
    // the burst below, it appears at depth 0 although the book lies at 3.
    EXPECT_EQ(at("Score10(Clone)"), (Vec3{500, 160, 0}));
    EXPECT_EQ(at("BookExplode(Clone)"), (Vec3{400, 120, 0}));
    EXPECT_EQ(w.engine->find("BookExplode(Clone)")->transform.rotation(), q);
    EXPECT_EQ(oneShotsOf(*w.audio, "Sound/Book"), 1);
    // A collected item goes away with the frame, so it is looked up only after one has run.
    w.frame();
    EXPECT_EQ(w.engine->find("Book"), nullptr);
}

TEST_F(CollectiblesTest, EachCollectorCountsScoresShowsAndPlaysItsOwnWay) {
    constexpr Vec3 kNone{-1, -1, -1};
    struct Case {
        const char* item;
        const char* by;
        int books, halas, points;
        // With the item at (1000, 50), the hero's Hala burst is shifted by 100 in x alone, while
        // the angel's appears on the item itself.
        Vec3 popUp, bookExplode, halaExplode;  // where each appears, kNone when it does not
        const char* sound;
    };
    // The item lies at (1000, 50).
    const Case cases[] = {
        {"Book", "Player", 1, 0, 10, {1100, 90, 0}, {1000, 50, 0}, kNone, "Sound/Book"},
        {"Book", "AngelOfBooks(Clone)", 1, 0, 10, kNone, {1000, 50, 0}, kNone, "Sound/Book"},
        {"Hala", "Player", 0, 1, 0, kNone, {1000, 50, 0}, {1100, 50, 0}, "Sound/Kosher"},
        {"Hala", "AngelOfBooks(Clone)", 0, 1, 20, kNone, kNone, {1000, 50, 0}, "Sound/Kosher"},
    };
    // All cases share one world, so counts, score, stored total and sounds carry over. Each case
    // therefore compares differences from the values read just before its touch.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " by " + c.by);
        const int books = s->books, halas = s->halas, score = s->score;
        const int total = w.prefs->readInt("TotalBooks");
        const int sounds = oneShotsOf(*w.audio, c.sound);
        Object& item = place(c.item, {1000, 50, 0});
        touch(item, toucher(c.by));
        EXPECT_EQ(s->books - books, c.books);
        EXPECT_EQ(w.prefs->readInt("TotalBooks") - total, c.books);
        EXPECT_EQ(s->halas - halas, c.halas);
        EXPECT_EQ(s->score - score, c.points);
        EXPECT_EQ(at("Score10(Clone)"), c.popUp);
        EXPECT_EQ(at("BookExplode(Clone)"), c.bookExplode);
        EXPECT_EQ(at("HalaExplode(Clone)"), c.halaExplode);
        EXPECT_EQ(oneShotsOf(*w.audio, c.sound) - sounds, 1);
        w.frame();
        EXPECT_EQ(w.engine->find(c.item), nullptr);
        // The effects and pop-ups step aside before the next case looks for its own.
        for (const char* n : {"Score10(Clone)", "BookExplode(Clone)", "HalaExplode(Clone)"})
            while (Object* o = w.engine->find(n)) o->name = "old";
    }
}

TEST_F(CollectiblesTest, OtherCollidersAndOtherAngelsPassThrough) {
    Object& book = place("Book", {0, 0, 0});
    Object& hala = place("Hala", {50, 0, 0});
    // These are near misses: the angel without its "(Clone)" suffix, the hero with one, and the
    // hero in lower case. Matching by prefix or ignoring case would wrongly collect the items
    // here.
    for (const char* name : {"Kuzak", "AngelOfBooks", "Player(Clone)", "player", "Book"}) {
        touch(book, toucher(name));
        touch(hala, toucher(name));
    }
    // The frame lets a removal take effect, so an item collected by mistake would be missing from
    // the lookups below.
    w.frame();
    EXPECT_EQ(s->books + s->halas + s->score, 0);
    EXPECT_NE(w.engine->find("Book"), nullptr);
    EXPECT_NE(w.engine->find("Hala"), nullptr);
}

TEST_F(CollectiblesTest, HeroAndAngelTouchingInOneFrameCountTheItemOnce) {
    Object& book = place("Book", {0, 0, 0});
    Object& hala = place("Hala", {50, 0, 0});
    Collider& hero = toucher("Player");
    Collider& angel = toucher("AngelOfBooks(Clone)");
    for (Object* item : {&book, &hala}) {
        touch(*item, hero);
        touch(*item, angel);
    }
    EXPECT_EQ(s->books, 1);
    EXPECT_EQ(w.prefs->readInt("TotalBooks"), 1);
    EXPECT_EQ(s->halas, 1);
    // The hero's touches come first and give 10 for the book and 0 for the Hala. If the angel's
    // touches counted as well, they would add 10 and 20 and make it 40.
    EXPECT_EQ(s->score, 10);
}

TEST_F(CollectiblesTest, WithoutASoundPlayerCollectionStillCounts) {
    w.engine->destroy(Sound::Instance.get());
    w.frame();
    ASSERT_FALSE(Sound::Instance);
    log::Capture cap;
    touch(place("Book", {0, 0, 0}), toucher("Player"));
    touch(place("Hala", {50, 0, 0}), toucher("AngelOfBooks(Clone)"));
    w.frame();
    EXPECT_EQ(s->books, 1);
    EXPECT_EQ(s->halas, 1);
    // The hero's book gives 10 and the angel's Hala 20, so both kinds of item are scored without
    // sound.
    EXPECT_EQ(s->score, 30);
    EXPECT_EQ(cap.count("ERROR"), 0u);
}

// The hero's mover running through the level's book: the trigger fires once, the book goes.
TEST_F(CollectiblesTest, TheHerosMoverCollectsABookOnItsRunLine) {
    place("Book", {200, 40, 0});
    Object& hero = w.engine->CreateObject("Player");
    hero.transform.setPosition({0, 40, 0});
    auto& mover = hero.attach<CharacterMover>();
    // Forty moves of 10 can carry him to 400, well past the book at 200. Getting beyond 300 shows
    // that the book did not block him.
    for (int i = 0; i < 40; ++i) {
        mover.move({10, 0, 0});
        w.step();
    }
    EXPECT_GT(hero.transform.position().x, 300);
    EXPECT_EQ(s->books, 1);
    EXPECT_EQ(w.engine->find("Book"), nullptr);
}

TEST_F(CollectiblesTest, GoToAngelSmoothsTowardAboveAheadOfTheHeroAndKeepsItsVelocity) {
    Object& body = w.engine->CreateObject("BorvikAnimation");
    body.transform.setPosition({1000, 30, 0});
    Player::Instance = &body.attach<Player>();
    Object& item = place("Hala", {900, 100, 5});
    Hala& hala = *item.component<Hala>();

    // The target is the body's position plus (310, 240), so (1000 + 310, 30 + 240), at depth 0.
    const Vec3 target{1310, 270, 0};
    Vec3 expected = item.transform.position(), v{};
    // The same smoothing is run alongside with its own velocity `v`. Position and velocity must
    // agree after every call, so an item that lost its velocity between calls would fall behind
    // from the second round on.
    for (int i = 0; i < 3; ++i) {
        w.frame();
        hala.GoToAngel();
        expected = smoothTowards(expected, target, v, 0.4f, w.engine->time.delta);
        EXPECT_EQ(item.transform.position(), expected);
        EXPECT_EQ(hala.velocity, v);
    }
    EXPECT_GT(hala.velocity.x, 0);
    EXPECT_LT(hala.velocity.z, 0);  // depth is drawn to 0 as well

    // Without a hero body the item stays where it reached.
    w.engine->destroy(&body);
    w.frame();
    const Vec3 reached = item.transform.position();
    hala.GoToAngel();
    EXPECT_EQ(item.transform.position(), reached);
}

}  // namespace
}  // namespace zb
