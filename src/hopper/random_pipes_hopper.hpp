// RandomPipesHopper: stands the level's row of pipes across the track, each at a random height,
// and tells the score keeper the books they carry.
#pragma once

#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class RandomPipesHopper : public Component {
  public:
    static constexpr const char* kPipePath = "Prefabs/Hopper/Pipe";
    static constexpr int kBooksPerPipe = 2;

    Prefab pipe;
    int pipeNumber = 9;
    float pipePosition = 1000;  // x of the next pipe
    float pipeDistance = 900;
    int minY = -54;
    int maxY = 136;  // exclusive
    int posY = 0;    // the last height drawn

    void onFirstFrame() override;
};

}  // namespace zb
