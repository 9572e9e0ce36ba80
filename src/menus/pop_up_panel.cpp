/*
 * On creation, moves the panel to its HUD position and writes its title and hint into the text
 * meshes under its window.
 */
#include "menus/pop_up_panel.hpp"

#include "platform/registry.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {
void show(Object& root, const char* path, const std::string& value) {
    Transform* t = root.transform.find(path);
    TextMesh* mesh = t ? t->object().component<TextMesh>() : nullptr;
    // A child that is missing or has no text mesh is passed over, so the other text still appears.
    if (!mesh) return;
    mesh->text = value;
    mesh->Commit();
}
}  // namespace

void PopUpPanel::onCreate() {
    transform().localPosition = hudPosition;
    show(object(), "Window/Title", title);
    show(object(), "Window/Text", text);
}

ZB_COMPONENT(PopUpPanel, f.field("title", &PopUpPanel::title)
                             .field("text", &PopUpPanel::text)
                             .field("hudPosition", &PopUpPanel::hudPosition));

}  // namespace zb
