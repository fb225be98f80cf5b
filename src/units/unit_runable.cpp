/*
 * Fits a unit with its properties, executor and visual, and takes them back on reset. A visual
 * arrives empty from the manager or is handed over by a caller; either way UninitVisual first
 * gives up the current one, and the new one is stored before its Init runs. Template events are
 * deferred to whatever visual the unit has by then.
 */
#include "units/unit_runable.h"

#include "units/recycling.h"
#include "units/state/actor_property.h"
#include "units/sync/frame_clock.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

void UnitRunable::InitRunnablePrimites(int primitives) {
  if (primitives & kProperty) {
    if (!property_) property_ = GameUtil::GetValidPoolObject<ActorProperty>();
    property_->Reset();  // A script may have kept it, and written to it in the pool.
    property_->Init();
  }
  if (primitives & kExcutor) {
    has_excutor_ = true;
    excutor_.Init();
  }
}

void UnitRunable::InitVisual() {
  UninitVisual();
  visual_ = UnitVisualManager::Instance().CreateUnitVisual(GetUnitVisualType());
  visual_->Init(this);
  NoteVisualLateStep();
}

void UnitRunable::UninitVisual() { UnitVisualManager::Instance().RecycleVisual(UnbindUnitVisual()); }

void UnitRunable::OnInitWithVisual(std::shared_ptr<UnitVisualBase> visual) {
  // The unit's own visual is turned away here, because UninitVisual would recycle the very object
  // being handed in.
  if (!visual || visual == visual_) return;
  UninitVisual();
  visual_ = visual;
  visual->Init(this);
  NoteVisualLateStep();  // Another unit may have given it work.
  visual->ReloadMainObj();
}

void UnitRunable::OnInitVisualWithTemplate(SceneObject& object, bool enable_unit_layer) {
  InitVisual();
  visual_->EnabledVisualLayer(enable_unit_layer);
  visual_->BindVisualObj(object);
}

void UnitRunable::OnTemplateLoad(Handle<SceneObject> child) {
  Defer([this, child] {
    if (visual_) visual_->OnTemplateLoad(child);
  });
}

void UnitRunable::OnTemplateUnLoad(Handle<SceneObject> child) {
  Defer([this, child] {
    if (visual_) visual_->OnTemplateUnLoad(child);
  });
}

void UnitRunable::OnReset() {
  UninitVisual();
  // Reset comes before Recycle, while the unit still holds the properties.
  if (property_) property_->Reset();
  Recycle(property_);
  excutor_.Reset();
  has_excutor_ = false;
}

}  // namespace qx
