#include <imgui.h>

#include "core/debug/inspection.h"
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
    ImGui::SetNextWindowPos({760, 60}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({500, 560}, ImGuiCond_FirstUseEver);
    if (ImGui::Begin("Inspector", &open_)) {
      ImGui::BeginChild("tree", {0, 260}, true);
      for (SceneObject* top : TopObjects()) DrawTree(*top);
      ImGui::EndChild();
      if (selected_) DrawObject(*selected_);
    }
    ImGui::End();
  }

 private:
  static std::vector<SceneObject*> TopObjects() {
    std::vector<SceneObject*> tops;
    Scenes::Walk(Inactive::Include, [&](SceneObject& object) {
      if (!object.Parent()) tops.push_back(&object);
      return true;
    });
    return tops;
  }

  void DrawTree(SceneObject& object) {
    const ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow |
                                     (object.ChildCount() == 0 ? ImGuiTreeNodeFlags_Leaf : 0) |
                                     (selected_ == &object ? ImGuiTreeNodeFlags_Selected : 0);
    const bool unfolded = ImGui::TreeNodeEx(&object, flags, "%s%s", object.Name().c_str(),
                                            object.IsActiveSelf() ? "" : " (off)");
    if (ImGui::IsItemClicked()) selected_ = object;
    if (!unfolded) return;
    for (SceneObject* child : object.Children()) DrawTree(*child);
    ImGui::TreePop();
  }

  static void DrawObject(SceneObject& object) {
    if (bool active = object.IsActiveSelf(); ImGui::Checkbox("active", &active)) object.SetActive(active);
    if (Vector3 v = object.LocalPosition(); ImGui::DragFloat3("position", &v.x, 0.1f))
      object.SetLocalPosition(v);
    if (Vector3 v = object.LocalEulerAngles(); ImGui::DragFloat3("rotation", &v.x))
      object.SetLocalEulerAngles(v);
    if (Vector3 v = object.LocalScale(); ImGui::DragFloat3("scale", &v.x, 0.01f)) object.SetLocalScale(v);
    for (const Handle<Component>& component : object.GetComponents<Component>()) {
      if (!component || !ImGui::TreeNode(component.Get(), "%s", component->Type().name.c_str())) continue;
      Guarded([&] { DrawFields(*component); });
      ImGui::TreePop();
    }
  }

  static void DrawFields(Component& component) {
    const Json fields = InspectFields(component);
    for (const auto& [name, value] : fields.Members()) {
      std::array<char, 512> text{};
      value.Dump().copy(text.data(), text.size() - 1);
      if (ImGui::InputText(name.c_str(), text.data(), text.size(), ImGuiInputTextFlags_EnterReturnsTrue)) {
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
