/*
 * Shows one picture at a time: creation leaves the first one live, and each tap swaps the current
 * one for the next.
 */
#include "menus/story_end.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void StoryEnd::onCreate() {
    count = 0;
    Images.clear();
    for (int i = 0; i < kPictures; ++i) {
        Object* picture = engine().find("StoryEnd/Story" + std::to_string(i));
        // A missing picture still takes a slot, so indexes match picture numbers.
        Images.emplace_back(picture);
        if (picture) picture->setLive(i == 0);
    }
}

void StoryEnd::NextImage() {
    // Stopping at 2 keeps count + 1 inside Images.
    if (count >= kPictures - 1) return;
    if (Object* picture = Images[count].get()) picture->setLive(false);
    if (Object* next = Images[count + 1].get()) next->setLive(true);
    ++count;
}

ZB_COMPONENT(StoryEnd, f.field("count", &StoryEnd::count).message("NextImage", &StoryEnd::NextImage));

}  // namespace zb
