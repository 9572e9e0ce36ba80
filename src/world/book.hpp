// Book: a book pickup on the track; the hero or the Angel of Books collects it by touch, and the
// angel draws it toward itself with GoToAngel.
#pragma once

#include "platform/math.hpp"
#include "platform/object.hpp"
#include "platform/prefab.hpp"

namespace zb {

class Book : public Component {
  public:
    Prefab BookExplode;       // effect shown where the book was collected
    float smoothTime = 0.4f;  // smoothing time of the drift toward the angel
    Vec3 velocity{};          // smoothing state kept between drift steps

    void onOverlapBegin(Collider& other) override;
    // One drift step toward the point the angel hovers near, above and ahead of the hero.
    void GoToAngel();

  protected:
    // Where the "Score10" pop-up rises, from the book.
    Vec3 popUpOffset_{100, 40, 0};

  private:
    void destroyBook();
    void destroyBookAngel();
    // Set once collected, so a second touch in the same frame (hero and angel together) does not
    // count the book again before it is removed at the end of the frame.
    bool collected_ = false;
};

}  // namespace zb
