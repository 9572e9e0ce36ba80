// BookHopper: a book of a tap-to-fly level (two ride on each pipe); its pop-up rises higher,
// clear of the pipe.
#pragma once

#include "world/book.hpp"

namespace zb {

class BookHopper : public Book {
  public:
    BookHopper() { popUpOffset_ = {100, 100, 0}; }
};

}  // namespace zb
