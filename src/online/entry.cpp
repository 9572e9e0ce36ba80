/*
 * Fills a row's labels from an entry model and can shift the row's widgets down the list.
 */
#include "online/entry.hpp"

#include "platform/registry.hpp"
#include "platform/widgets.hpp"

namespace zb {

void Entry::Set(const EntryModel& model) {
    if (rank) {
        rank->text = model.Rank;
        if (model.Player.empty() && model.Value.empty()) {
            // Just x and width are taken from messageRect, so the message stays at its row's
            // height.
            rank->rect.x = messageRect.x;
            rank->rect.width = messageRect.width;
        }
    }
    if (player) player->text = model.Player;
    if (value) value->text = model.Value;
}

void Entry::Lower(float pixels) {
    // Calls add up: two of 30 pixels lower the row by 60.
    for (Object* part : object().children())
        if (Widget* w = part->component<Widget>()) w->rect.y -= pixels;
}

ZB_COMPONENT(Entry, f.field("rank", &Entry::rank)
                        .field("player", &Entry::player)
                        .field("value", &Entry::value)
                        .field("messageRect", &Entry::messageRect));

}  // namespace zb
