/*
 * Erases the whole preference store on the DeleteData message, and logs the erasure only when
 * eraseAll reports success.
 */
#include "menus/delete_all_data.hpp"

#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

void DeleteAllData::DeleteData() {
    if (prefs().eraseAll()) log::info("all saved data erased");
}

ZB_COMPONENT(DeleteAllData, f.message("DeleteData", &DeleteAllData::DeleteData));

}  // namespace zb
