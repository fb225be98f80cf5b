/*
 * Draws the scene's objects as a tree, then the selected one with its transform and components. A
 * click in the tree sets selected_, and DrawObject shows that object in the same frame. Edited
 * component fields pass through InspectFields and ChangeFields as JSON. The selection is a handle
 * because the object may be destroyed between frames.
 */
#include "core/debug/inspection.h"
#include "engine/graphics/panel.h"
#include "engine/input/input.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

// The scene's tree, and the stored fields of one object for editing as JSON. F2 opens and closes it.
class InspectorWindow : public Component {
 public:
  void Update() override { open_ ^= Input::WasPressed(Key::F2); }

  void OnDebugPanel() override {
    if (!open_) return;
    Panel::Window("Inspector", {760, 60, 500, 560}, &open_, [&] {
      Panel::Box("tree", 260, [&] {
        for (SceneObject* top : TopObjects()) DrawTree(*top);
      });
      if (selected_) DrawObject(*selected_);
    });
  }

 private:
  static std::vector<SceneObject*> TopObjects() {
    // Gathered first, so that the tree is drawn after the walk has ended.
    std::vector<SceneObject*> tops;
    Scenes::Walk(Inactive::Include, [&](SceneObject& object) {
      if (!object.Parent()) tops.push_back(&object);
      return true;
    });
    return tops;
  }

  void DrawTree(SceneObject& object) {
    const Panel::Branch branch{.id = &object,
                               .label = object.Name() + (object.IsActiveSelf() ? "" : " (off)"),
                               .is_leaf = object.ChildCount() == 0,
                               .is_selected = selected_ == &object};
    const bool clicked = Panel::Tree(branch, [&] {
      for (SceneObject* child : object.Children()) DrawTree(*child);
    });
    if (clicked) selected_ = object;
  }

  static void DrawObject(SceneObject& object) {
    if (bool active = object.IsActiveSelf(); Panel::Checkbox("active", active)) object.SetActive(active);
    if (Vector3 v = object.LocalPosition(); Panel::Drag("position", v, 0.1f)) object.SetLocalPosition(v);
    if (Vector3 v = object.LocalEulerAngles(); Panel::Drag("rotation", v, 1)) object.SetLocalEulerAngles(v);
    if (Vector3 v = object.LocalScale(); Panel::Drag("scale", v, 0.01f)) object.SetLocalScale(v);
    for (const Handle<Component>& component : object.GetComponents<Component>()) {
      // An edit made earlier in this loop may have destroyed a later component.
      if (!component) continue;
      // Guarded for each component, so a value that does not parse or fit cuts short only that
      // component's fields for this frame, and the error does not pass through the panel's tree.
      Panel::Tree({component.Get(), component->Type().name},
                  [&] { Guarded([&] { DrawFields(*component); }); });
    }
  }

  static void DrawFields(Component& component) {
    // A snapshot, so that changing the component does not disturb the loop.
    const Json fields = InspectFields(component);
    for (const auto& [name, value] : fields.Members()) {
      std::array<char, 512> text{};
      // At most 511 characters are copied, and the zeroed rest ends the text.
      value.Dump().copy(text.data(), text.size() - 1);
      if (Panel::TextField(name.c_str(), text)) {
        // Only the edited field is written: 5 typed into a field named speed becomes {"speed": 5}.
        ChangeFields(component, Json::Object{{name, Json::Parse(text.data())}});
      }
    }
  }

  Handle<SceneObject> selected_;
  bool open_ = false;
};

}  // namespace

QX_TYPE(InspectorWindow, Component) {}

}  // namespace qx
