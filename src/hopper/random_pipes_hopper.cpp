#include "hopper/random_pipes_hopper.hpp"

#include <string>

#include "hopper/score_hopper.hpp"
#include "platform/engine.hpp"
#include "platform/log.hpp"
#include "platform/registry.hpp"
#include "platform/resources.hpp"

namespace zb {

// In onFirstFrame rather than at creation: the score keeper on "MainScripts" must exist to take the
// books total.
void RandomPipesHopper::onFirstFrame() {
    pipe = resources::loadPrefab(kPipePath);
    if (!pipe) {
        log::error("RandomPipesHopper: no pipe template at {}", kPipePath);
        return;
    }
    for (int i = 0; i < pipeNumber; ++i) {
        posY = random().Range(minY, maxY);
        engine().spawn(pipe, {pipePosition, static_cast<float>(posY), 0},
                             transform().rotation());
        pipePosition += pipeDistance;
    }
    if (ScoreHopper::Instance) {
        ScoreHopper::Instance->MaxBooksNum = kBooksPerPipe * pipeNumber;
        ScoreHopper::Instance->MaxBooks = std::to_string(ScoreHopper::Instance->MaxBooksNum);
    }
}

ZB_COMPONENT(RandomPipesHopper);

}  // namespace zb
