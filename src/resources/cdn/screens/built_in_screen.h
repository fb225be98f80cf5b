#pragma once

#include "core/scene_object_helper.h"
#include "engine/canvas/ui_text.h"
#include "resources/resource_manager.h"

namespace qx {

// An instance of a template whose widgets are found by their objects' names. Whatever it lacks is passed
// over.
class BuiltInScreen {
 public:
  // False if the template cannot be loaded. The instance outlasts scene loads.
  bool Load(std::string_view path) {
    if (!root) root = ResourceManager::LoadResourceSyncInstance(path, AutoInstanceClearType::ApplicationQuit);
    if (root) root->MakePersistent();
    return static_cast<bool>(root);
  }

  template <class Widget>
  Handle<Widget> Find(std::string_view name) const {
    return SceneObjectHelper::GetComponent<Widget>(root, name);
  }
  void SetText(std::string_view name, std::string_view text) const {
    if (const Handle label = Find<UiText>(name)) label->text = text;
  }
  template <class Widget>
  void Show(std::string_view name, bool shown) const {
    if (const Handle widget = Find<Widget>(name)) widget->Object().SetActive(shown);
  }

  Handle<SceneObject> root;
};

}  // namespace qx
