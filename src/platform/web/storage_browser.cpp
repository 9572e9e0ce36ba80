// The browser's user data folder is in memory, mounted over the browser's storage by the page
// (web/pre.js): each committed write asks the page to copy the folder there.
#include <emscripten.h>

#include "platform/storage.hpp"

namespace zb::storage {

void committed() {
    EM_ASM({
        if (Module.zolbarSync) Module.zolbarSync();
    });
}

}  // namespace zb::storage
