/*
 * Finds the tab objects by path on the first frame and wires each tab's button to Select, which
 * shows one tab's panel and highlight and hides the others. The arrays share one index order, that
 * of kTabs, so a tab's number picks its text, highlight and panel alike.
 */
#include "online/leader_board_menu.hpp"

#include "platform/engine.hpp"
#include "platform/registry.hpp"
#include "platform/text_mesh.hpp"
#include "platform/widgets.hpp"

namespace zb {

namespace {

constexpr std::array<const char*, 3> kTabs{"Global", "Friends", "H24"};

void tint(const Ref<Object>& text, Color color) {
    if (!text) return;
    if (TextMesh* mesh = text->component<TextMesh>()) {
        mesh->color = color;
        mesh->Commit();
    }
    // A tab's text may also carry a Button with its own textColor, so both are set to agree.
    if (Button* button = text->component<Button>()) button->textColor = color;
}

void show(const Ref<Object>& o, bool on) {
    if (o) o->setLive(on);
}

}  // namespace

void LeaderBoardMenu::onFirstFrame() {
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        const std::string tab = kTabs[i];
        auto find = [this](const std::string& path) {
            // A path that finds nothing gives an empty Ref, which show and tint skip.
            Object* o = engine().find(path);
            return o ? Ref<Object>(*o) : Ref<Object>();
        };
        texts_[i] = find("Menu/" + tab + "Text");
        highlights_[i] = find("Menu/" + tab + "Bg");
        panels_[i] = find("LeaderBoard/" + tab);
        if (texts_[i])
            if (Button* button = texts_[i]->component<Button>())
                button->onClick.AddListener(*this, [this, i] { Select(static_cast<int>(i)); });
    }
    // The global tab looks selected.
    show(highlights_[1], false);
    show(highlights_[2], false);
}

void LeaderBoardMenu::Select(int tab) {
    for (int i = 0; i < 3; ++i) {
        const bool on = i == tab;
        show(panels_[i], on);
        show(highlights_[i], on);
        tint(texts_[i], on ? BtnOnColor : BtnOffColor);
    }
}

ZB_COMPONENT(LeaderBoardMenu,
             f.field("BtnOffColor", &LeaderBoardMenu::BtnOffColor).field("BtnOnColor", &LeaderBoardMenu::BtnOnColor));

}  // namespace zb
