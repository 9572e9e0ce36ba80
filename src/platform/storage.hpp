// Keeping the player's files for good. On the desktop a committed write is on disk already;
// the browser's build keeps its files in memory and copies them to the browser's storage.
#pragma once

namespace zb::storage {

// A write to a file in the user data folder was committed: make it last.
void committed();

}  // namespace zb::storage
