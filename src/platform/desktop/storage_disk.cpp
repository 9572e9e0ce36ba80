// The desktop's user data folder is on disk: a committed write lasts by itself.
#include "platform/storage.hpp"

namespace zb::storage {

void committed() {}

}  // namespace zb::storage
