#pragma once

#include "engine/assets/asset.h"
#include "engine/scene/scene_object.h"

namespace qx {

// A dormant tree of scene objects to make copies of. Its components are never called.
class Template : public Asset {
 public:
  explicit Template(std::unique_ptr<SceneObject> root) : root_(std::move(root)) {}

  SceneObject& Root() const { return *root_; }
  SceneObject& Instantiate(Handle<SceneObject> parent = {}) const { return root_->Clone(parent); }

 private:
  std::unique_ptr<SceneObject> root_;
};

// The children of its root become the top objects of a scene.
class SceneAsset : public Template {
 public:
  using Template::Template;
};

}  // namespace qx
