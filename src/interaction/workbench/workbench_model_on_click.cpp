/*
 * Turns a touch that has just begun into a script call: collect the finished order, or open the
 * formulas. Init supplies the camera, the proxy and the reach, and the setters supply the box and
 * the book; Update then casts a ray through the touch and lets the hits decide. Box taps also need
 * UpdateBoxCollider to have gathered the colliders, as they are compared against that list. The
 * box's particle effects are a separate component that shares nothing with the taps.
 */
#include "interaction/workbench/workbench_model_on_click.h"

#include "audio_fx/particle_player.h"
#include "camera_input/camera/camera_misc.h"
#include "core/game_layer.h"
#include "engine/canvas/ui_events.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "script/lua_kernel.h"
#include "script/proxies/workbench_proxy.h"
#include "script/tables/building_records.h"
#include "script/tables/game_table_manager.h"

namespace qx {

QX_TYPE(WorkbenchModelOnClick, Component) {}

QX_TYPE(WorkbenchBoxEffect, Component) {
  using T = WorkbenchBoxEffect;
  type.Field("ReceiveParticleName", &T::ReceiveParticleName)
      .Field("ReceiveOffect", &T::ReceiveOffect)
      .Field("ReceiveDuration", &T::ReceiveDuration)
      .Field("ReceiveDir", &T::ReceiveDir);
  type.Field("FinishedParticleName", &T::FinishedParticleName)
      .Field("FinishedOffect", &T::FinishedOffect)
      .Field("FinishedDuration", &T::FinishedDuration)
      .Field("FinishedDir", &T::FinishedDir);
}

void WorkbenchModelOnClick::Init(std::string workbenchID, int metadataID) {
  mWorkbenchID = std::move(workbenchID);
  mMetadataID = metadataID;
  mProxy = LuaKernel::GetProxy<LuaWorkbenchProxy>();
  mCacheCamera = CameraMisc::GetCachedCamera();
  // Without a row the reach keeps its earlier value, which is 0 at first and so leaves the box out
  // of reach.
  if (const auto row = Data::GameTableManager::GetData<Data::WorkBenchUnit>(metadataID))
    m_TriggerrDisGetBox = static_cast<float>(row->_AwarBoxClickRange);
}

// Giving a box does not gather its colliders; UpdateBoxCollider has to follow. Clearing it keeps
// BoxParent, so a later gathering still knows where to look.
void WorkbenchModelOnClick::SetBoxTrans(Handle<SceneObject> obj, Handle<SceneObject> parent) {
  if (!obj) {
    mBoxColliders.clear();
    has_box_colliders_ = false;
    GetBoxTrans = nullptr;
    return;
  }
  GetBoxTrans = obj;
  BoxParent = parent;
}

void WorkbenchModelOnClick::UpdateBoxCollider() {
  if (!BoxParent) return;
  mBoxColliders.clear();
  const auto gather = [&]<class T>() {
    for (const Handle<T>& collider : BoxParent->GetComponentsInChildren<T>(Inactive::Skip))
      mBoxColliders.emplace_back(collider);
  };
  gather.operator()<MeshCollider>();
  // Box colliders are a fallback, used only when no active mesh collider was found.
  if (mBoxColliders.empty()) gather.operator()<BoxCollider>();
  // Set even if both searches found nothing; it records that a search was made, not that it
  // succeeded.
  has_box_colliders_ = true;
}

void WorkbenchModelOnClick::Reset() {
  mProxy = nullptr;
  mCacheCamera = nullptr;
}

// Fills mHit and returns how many entries count. The ray is twice the reach, so a reach of 3
// searches 6 metres; in the workbench view, where Update does not hold the book to the reach, this
// length is its limit.
int WorkbenchModelOnClick::RayHit(const Vector2& screenPos) {
  if (!mCacheCamera) return 0;
  const Ray ray = mCacheCamera->ScreenPointToRay(screenPos);
  return Physics::RaycastAll(ray, mHit, 2 * m_TriggerrDisGetBox, MaskOf(GameLayer::LAYER_Workbench));
}

void WorkbenchModelOnClick::Update() {
  // Both the box and the book must be there for any tap to count.
  if (!m_IsStartCheck || !GetBoxTrans || !FormulaTrans || !mCacheCamera || Input::Touches().empty()) return;
  // Only the first touch is looked at, and only on the frame it begins, so holding a finger down
  // does not repeat the call.
  const Touch& touch = Input::Touches().front();
  if (touch.phase != TouchPhase::Began) return;
  const Handle<SceneObject> under = UiEvents::ObjectUnder(touch.finger_id);
  const bool over_ui = static_cast<bool>(under);
  const float distance = Distance(mCacheCamera->Object().Position(), GetBoxTrans->Position());
  // Outside the workbench view, distance or covering UI settles the matter before a ray is spent.
  // Within it both are judged per hit, since the book has other rules than the box.
  if (!m_IsTriggerFormulaUI && (distance > m_TriggerrDisGetBox || over_ui)) return;

  const int count = RayHit(touch.position);
  for (int i = 0; i < count; ++i) {
    const Handle<Collider>& collider = mHit[i].collider;
    if (m_IsTriggerFormulaUI && collider && Handle(&collider->Object()) == FormulaTrans) {
      // The main mask covers the screen in this view and must let the tap through; any other UI
      // object over the book swallows it.
      if (over_ui && under->Name() != kMainMask) return;
      if (mProxy) mProxy->WorkbenchFormulaUI(mWorkbenchID, mMetadataID);
      return;
    }
    // The first hit to get here ends the search, whether or not it belongs to the box; later hits
    // are not tried.
    if (!over_ui && distance <= m_TriggerrDisGetBox && collider && has_box_colliders_) {
      if (std::ranges::find(mBoxColliders, collider) != mBoxColliders.end() && mProxy)
        mProxy->WorkbenchGetOrder(mWorkbenchID);
      return;
    }
  }
}

namespace {

void PlayBoxEffect(SceneObject& box, const std::string& name, float duration, const Vector3& dir,
                   const Vector3& offset) {
  const auto parameter = ParticleProcessorParameter::Take(ParticleType::NormalParticle);
  // Attached to the box's parent, so hiding or removing the box itself does not take away what the
  // effect hangs on.
  parameter->FillByAttachObj(name, duration, box.Parent(), dir, offset);
  ParticlePlayer::Play(parameter);
}

}  // namespace

void WorkbenchBoxEffect::PlayFinishedEffect() {
  PlayBoxEffect(Object(), FinishedParticleName, FinishedDuration, FinishedDir, FinishedOffect);
}

void WorkbenchBoxEffect::PlayGetEffect() {
  PlayBoxEffect(Object(), ReceiveParticleName, ReceiveDuration, ReceiveDir, ReceiveOffect);
}

}  // namespace qx
