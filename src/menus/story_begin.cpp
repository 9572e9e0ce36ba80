#include "menus/story_begin.hpp"

#include <string>

#include "platform/engine.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

void StoryBegin::onCreate() {
    count = 0;
    Images.clear();
    for (int i = 0; i < kPictures; ++i)
        Images.emplace_back(engine().find("StoryBegin/Story" + std::to_string(i)));
}

void StoryBegin::NextImage() {
    if (count >= kPictures - 1) {
        const int back = prefs().readInt(kReturnKey);
        if (back != 0)
            engine().queueScene(back);
        else
            engine().queueScene("MainScreen");
        return;
    }
    // The pictures lie on top of each other: hiding the upper one shows the next.
    if (Object* picture = Images[count].get()) picture->setLive(false);
    ++count;
}

ZB_COMPONENT(StoryBegin, f.field("count", &StoryBegin::count).message("NextImage", &StoryBegin::NextImage));

}  // namespace zb
