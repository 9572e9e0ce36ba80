/*
 * Registers BookHopper as a component, building on the registration of Book.
 */
#include "hopper/book_hopper.hpp"

#include "platform/registry.hpp"

namespace zb {

ZB_COMPONENT(BookHopper, f.inherits<Book>());

}  // namespace zb
