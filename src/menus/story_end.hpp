// StoryEnd: the closing story's three pictures after level 30, one tap each; the last one stays
// (the screen's own buttons lead on).
#pragma once

#include <vector>

#include "platform/object.hpp"

namespace zb {

class StoryEnd : public Component {
  public:
    static constexpr int kPictures = 3;

    std::vector<Ref<Object>> Images;  // "StoryEnd/Story0" ... "Story2"
    int count = 0;

    void onCreate() override;
    void NextImage();
};

}  // namespace zb
