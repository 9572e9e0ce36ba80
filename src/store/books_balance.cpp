/*
 * Copies the saved book count into the text mesh of the same object, at creation and on each
 * Refresh.
 */
#include "store/books_balance.hpp"

#include <string>

#include "data/level_progress.hpp"
#include "platform/prefs.hpp"
#include "platform/registry.hpp"
#include "platform/services.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

void BooksBalance::onCreate() {
    // Looked up first, since Refresh does nothing without it.
    Books = component<TextMesh>();
    Refresh();
}

void BooksBalance::Refresh() {
    if (!Books) return;
    Books->text = "Books: " + std::to_string(prefs().readInt(progress::kTotalBooks));
    Books->Commit();
}

ZB_COMPONENT(BooksBalance, f.message("Refresh", &BooksBalance::Refresh));

}  // namespace zb
