#include "menus/story_end.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/registry.hpp"

namespace zb {

void StoryEnd::onCreate() {
    count = 0;
    Images.clear();
    for (int i = 0; i < kPictures; ++i) {
        GameObject* picture = engine().Find("StoryEnd/Story" + std::to_string(i));
        Images.emplace_back(picture);
        if (picture) picture->SetActive(i == 0);
    }
}

void StoryEnd::NextImage() {
    if (count >= kPictures - 1) return;
    if (GameObject* picture = Images[count].get()) picture->SetActive(false);
    if (GameObject* next = Images[count + 1].get()) next->SetActive(true);
    ++count;
}

ZB_COMPONENT(StoryEnd, f.field("count", &StoryEnd::count).message("NextImage", &StoryEnd::NextImage));

}  // namespace zb
