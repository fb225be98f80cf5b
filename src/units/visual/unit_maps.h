#pragma once

#include "engine/scene/component.h"

namespace qx {

class Animator;
class Collider;
class UnitBase;
class UnitVisualBase;

// Physics reports colliders, and the game needs units. Null arguments do nothing.
class UnitColliderMap {
 public:
  static UnitColliderMap& Instance();

  // A collider belongs to the unit that registered it last.
  void RegistCollider(UnitBase* unit, Handle<Collider> collider);
  void UnregistCollider(UnitBase* unit, Handle<Collider> collider);
  void UnregistCollider(UnitBase* unit);
  void UnregistCollider(Handle<Collider> collider);
  void Clear();

  UnitBase* GetUnitByCollder(Handle<Collider> collider) const;
  const std::vector<Handle<Collider>>* GetColliderByUnit(UnitBase* unit) const;
  size_t ColliderCount() const { return m_mrCollider2Unit.size(); }

 private:
  void Forget(const UnitBase* unit, Handle<Collider> collider);

  std::unordered_map<Handle<UnitBase>, std::vector<Handle<Collider>>> m_mrUnit2Collider;
  std::unordered_map<Handle<Collider>, Handle<UnitBase>> m_mrCollider2Unit;
};

// The same for the animators of characters.
class UnitAnimatorMap {
 public:
  static void RegistCollider(UnitBase* unit, Handle<Animator> animator);
  static void UnregistCollider(Handle<Animator> animator);
  static UnitBase* GetUnit(Handle<Animator> animator);
  static void Clear();
  // Moves on with every registration, unregistration and clearing, so that whoever keeps what GetUnit gave
  // knows when to ask again.
  static uint64_t Version();
};

// On the main object of a unit's model, for those who search upwards from a collider or a bone.
class UnitVisualMapping : public Component {
 public:
  ~UnitVisualMapping() override;

  UnitBase* Unit() const { return unit_.Get(); }
  void SetUnit(UnitBase* unit);

  // From now on the visual hears whenever the object's world pose or its own active flag changes, until
  // another visual asks or the mapping goes. The one before hears that it is no longer told.
  void WatchPoseFor(UnitVisualBase& visual);

 protected:
  void OnPoseChanged() override;
  void OnActiveSelfChanged() override;
  void OnDestroy() override;

 private:
  Handle<UnitBase> unit_;
  Handle<UnitVisualBase> pose_watcher_;
};

}  // namespace qx
