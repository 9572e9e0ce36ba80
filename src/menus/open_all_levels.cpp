/*
 * Writes 1 under the progress key of each level from 1 to kLevels, replacing whatever value those
 * keys held before the press.
 */
#include "menus/open_all_levels.hpp"

#include "data/level_progress.hpp"
#include "platform/log.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"

namespace zb {

void OpenAllLevels::OpenLevels() {
    log::info("working: the debug tool unlocks every level");
    for (int n = 1; n <= kLevels; ++n) prefs().writeInt(progress::LevelKey(n), 1);
}

ZB_COMPONENT(OpenAllLevels, f.message("OpenLevels", &OpenAllLevels::OpenLevels));

}  // namespace zb
