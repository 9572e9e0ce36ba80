// FacebookCodePanel: while a Facebook login waits for the person, the code and the address to
// type it in, big and clear on Facebook blue, with a cancel button. Shown whenever the Facebook
// layer has a prompt; platforms that show their own login never have one.
#pragma once

#include "platform/object.hpp"

namespace zb {

class Button;
class Label;

class FacebookCodePanel : public Component {
  public:
    Ref<Object> Panel;  // the panel's widgets, shown while a code waits
    Ref<Label> Code, Address;
    Ref<Button> CancelButton;
    Ref<Object> Hide;  // hidden while the code shows (the choice under the panel)

    void onFirstFrame() override;
    void onFrame() override;
    void onDestroyed() override;

  private:
    void show(bool on);
    bool shown_ = false;
    bool hid_ = false;
};

}  // namespace zb
