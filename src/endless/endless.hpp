// The endless track: Endless appends a random chunk of the easy, medium or hard pool 1600 units
// after the last one each time the hero passes the next trigger point; EndlessDestroy removes a
// chunk once the hero is far past it; the two background spawners append village houses and
// black trees the same way.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class GuiResize;
class PlayerController;

// The hero's world x (0 before the hero exists).
float EndlessHeroX();

class Endless : public Component {
  public:
    static inline Ref<Endless> Instance;

    static constexpr int kPoolSize = 15;
    static constexpr int kChunkLength = 1600;
    static constexpr int kTriggerStep = 1500;
    // Triggers come every 1500 units but chunks are 1600 long, so the track runs further ahead
    // of the hero with every chunk; past this lead a trigger places nothing and the hero catches
    // up, which keeps a long run's live chunks (and its memory) bounded.
    static constexpr int kMostAhead = 6400;

    // The pools in number order; a template that failed to load stays empty and is never drawn.
    std::array<Prefab, kPoolSize> easy, medi, hard;
    int posX = 0;
    int distanceX = 500;
    bool toggle = false;
    float playerDistance = 0;
    Ref<Object> Box;
    int BoxAppearanceDuration = 3;
    int randAppearance = 0;
    Ref<GuiResize> HitBtn;
    Ref<PlayerController> PlayerControllerScript;

    // "Prefabs/Endless/4_Easy_01" for pool "Easy" and number 1.
    static std::string ChunkPath(const std::string& pool, int number);
    // The pool a chunk placed with the hero at x comes from: 0 easy, 1 medium, 2 hard.
    static int PoolFor(float heroX);

    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;

  private:
    void PlaceChunk();
    const Prefab* Draw(int pool);
};

class EndlessDestroy : public Component {
  public:
    int destroyDistance = 4000;
    float distanceX = 0;

    void onFrame() override;
};

// One background spawner: the template, its parent layer and its two steps.
class EndlessParallaxBack : public Component {
  public:
    Prefab parallax;
    int posX = 0;
    int distanceX = 500;
    bool toggle = false;
    Ref<Object> parentParallax;

    void onFirstFrame() override;
    void onFrame() override;

  protected:
    EndlessParallaxBack(const char* templatePath, const char* parentName, int triggerStep)
        : templatePath_(templatePath), parentName_(parentName), triggerStep_(triggerStep) {}

  private:
    static constexpr int kPositionStep = 2000;
    const char* templatePath_;
    const char* parentName_;
    int triggerStep_;
};

class EndlessParallaxBack1 : public EndlessParallaxBack {
  public:
    EndlessParallaxBack1() : EndlessParallaxBack("Prefabs/Endless/Village", "ParallaxBack1", 3000) {}
};

class EndlessParallaxBack2 : public EndlessParallaxBack {
  public:
    EndlessParallaxBack2() : EndlessParallaxBack("Prefabs/Endless/BlackTree", "ParallaxBack2", 4000) {}
};

}  // namespace zb
