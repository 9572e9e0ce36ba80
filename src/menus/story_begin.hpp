// StoryBegin: the opening story's four pictures, uncovered one tap at a time; the tap on the last
// one leaves for the build index stored in "StoryScreenBeginReturn" ("MainScreen" for 0).
#pragma once

#include <vector>

#include "platform/object.hpp"

namespace zb {

class StoryBegin : public Component {
  public:
    static constexpr int kPictures = 4;
    static constexpr const char* kReturnKey = "StoryScreenBeginReturn";

    std::vector<Ref<Object>> Images;  // "StoryBegin/Story0" (uppermost) ... "Story3"
    int count = 0;

    void onCreate() override;
    void NextImage();
};

}  // namespace zb
