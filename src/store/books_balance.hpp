// BooksBalance: the book balance shown on the store and unlock screens ("Books: 120").
#pragma once

#include "platform/object.hpp"

namespace zb {

class TextMesh;

class BooksBalance : public Component {
  public:
    Ref<TextMesh> Books;  // the text mesh of its own object

    // Shows the current "TotalBooks".
    void Refresh();

    void onCreate() override;
};

}  // namespace zb
