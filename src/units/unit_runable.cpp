#include "units/unit_runable.h"

#include "units/recycling.h"
#include "units/state/actor_property.h"
#include "units/sync/frame_clock.h"
#include "units/visual/unit_visual_base.h"

namespace qx {

void UnitRunable::InitRunnablePrimites(int primitives) {
  if (primitives & kProperty) {
    if (!m_rProperty) m_rProperty = GameUtil::GetValidPoolObject<ActorProperty>();
    m_rProperty->Reset();  // A script may have kept it, and written to it in the pool.
    m_rProperty->Init();
  }
  if (primitives & kExcutor) {
    has_excutor_ = true;
    excutor_.Init();
  }
}

void UnitRunable::InitVisual() {
  UninitVisual();
  m_rUnitVisualBase = UnitVisualManager::Instance().CreateUnitVisual(GetUnitVisualType());
  m_rUnitVisualBase->Init(this);
  NoteVisualLateStep();
}

void UnitRunable::UninitVisual() { UnitVisualManager::Instance().RecycleVisual(UnbindUnitVisual()); }

void UnitRunable::OnInitWithVisual(std::shared_ptr<UnitVisualBase> visual) {
  if (!visual || visual == m_rUnitVisualBase) return;
  UninitVisual();
  m_rUnitVisualBase = visual;
  visual->Init(this);
  NoteVisualLateStep();  // Another unit may have given it work.
  visual->ReloadMainObj();
}

void UnitRunable::OnInitVisualWithTemplate(SceneObject& object, bool enable_unit_layer) {
  InitVisual();
  m_rUnitVisualBase->EnabledVisualLayer(enable_unit_layer);
  m_rUnitVisualBase->BindVisualObj(object);
}

void UnitRunable::OnTemplateLoad(Handle<SceneObject> child) {
  Defer([this, child] {
    if (m_rUnitVisualBase) m_rUnitVisualBase->OnTemplateLoad(child);
  });
}

void UnitRunable::OnTemplateUnLoad(Handle<SceneObject> child) {
  Defer([this, child] {
    if (m_rUnitVisualBase) m_rUnitVisualBase->OnTemplateUnLoad(child);
  });
}

void UnitRunable::OnReset() {
  UninitVisual();
  if (m_rProperty) m_rProperty->Reset();
  Recycle(m_rProperty);
  excutor_.Reset();
  has_excutor_ = false;
}

}  // namespace qx
