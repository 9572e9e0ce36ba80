#include "menus/pop_up_panel.hpp"

#include "platform/registry.hpp"
#include "platform/text_mesh.hpp"

namespace zb {

namespace {
void show(GameObject& root, const char* path, const std::string& value) {
    Transform* t = root.transform.Find(path);
    TextMesh* mesh = t ? t->gameObject().GetComponent<TextMesh>() : nullptr;
    if (!mesh) return;
    mesh->text = value;
    mesh->Commit();
}
}  // namespace

void PopUpPanel::onCreate() {
    transform().localPosition = hudPosition;
    show(gameObject(), "Window/Title", title);
    show(gameObject(), "Window/Text", text);
}

ZB_COMPONENT(PopUpPanel, f.field("title", &PopUpPanel::title)
                             .field("text", &PopUpPanel::text)
                             .field("hudPosition", &PopUpPanel::hudPosition));

}  // namespace zb
