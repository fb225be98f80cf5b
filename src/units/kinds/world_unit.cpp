/*
 * Runs a world unit as a list of components and keeps the unit on the ground. Events of the visual
 * and the frame step are passed on to the components, and a component added late is brought up to
 * date with the visual that is already there. Grounding starts with EnabledAutoGround; OnUpdate
 * then asks IsGroundCheckDue, and CheckAutoGround hands over to SettleOnGround if the terrain is
 * loaded. The fall is kept as GroundOffset, a height above the ground sampled at the initial
 * position, so zero means landed.
 */
#include "units/kinds/world_unit.h"

#include "animation/char_anim_control.h"
#include "core/game_util.h"
#include "core/global_config.h"
#include "core/util/float_compare.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "units/kinds/local_charactor.h"
#include "units/kinds/monster_component.h"
#include "units/recycling.h"
#include "units/unit_manager.h"
#include "units/visual/model_components.h"
#include "units/visual/world_unit_visual.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

// A grounding radius beyond this many metres means everywhere.
constexpr float kLargestGroundingRadius = 150;

WorldUnitVisual* VisualOf(const WorldUnit& unit) {
  return dynamic_cast<WorldUnitVisual*>(unit.GetUnitVisual());
}

}  // namespace

// By index, because a component may reach a script that adds another, or resets the unit.
template <class Visit>
void WorldUnit::ForEachComponent(Visit visit) {
  for (size_t i = 0; i < UnitComponentList.size(); ++i) visit(*UnitComponentList[i]);
}

UnitComponentBase* WorldUnit::AddUnitComponent(WorldUnitComponentType type) {
  UnitComponentBase* component = GetUnitComponent(type);
  if (!component) {
    component = UnitComponentList.emplace_back(UnitComponentBase::CreateUnitComponent(type)).get();
    components_step_ = components_step_ || UnitComponentBase::HasFrameStep(type);
  }
  // Runs for a component that was already there too, so adding Monster again switches its
  // SupportAI off.
  component->Init(this);
  if (UnitVisualBase* visual = GetUnitVisual()) {
    component->InitVisual(visual);
    if (visual->MainObj() && visual->IsValid()) component->BindVisualObj(visual->MainObj());
  }
  return component;
}

UnitComponentBase* WorldUnit::GetUnitComponent(WorldUnitComponentType type) const {
  const auto found = std::ranges::find(UnitComponentList, type, &UnitComponentBase::ComponentType);
  return found == UnitComponentList.end() ? nullptr : found->get();
}

void WorldUnit::BindUnitComponentVisual(UnitVisualBase* visual) {
  ForEachComponent([&](UnitComponentBase& component) { component.InitVisual(visual); });
}

void WorldUnit::BindUnitComponentVisualObj(Handle<SceneObject> main_object) {
  ForEachComponent([&](UnitComponentBase& component) { component.BindVisualObj(main_object); });
}

void WorldUnit::UnintUnitComponentVisual() {
  ForEachComponent([](UnitComponentBase& component) { component.ResetVisual(); });
}

void WorldUnit::OnInitVisualWithMetaData(int meta_data_id, const CreateUnitModelInfoCollection* models) {
  if (!models) {
    return Log::Error("WorldUnit Guid = {} Metadataid = {} Init Visual Error, modelInfoCollection == null",
                      Guid(), meta_data_id);
  }
  InitVisual();
  VisualOf(*this)->LoadWholeBodyModel(*models);
}

void WorldUnit::OnTemplateLoad(Handle<SceneObject> child) {
  UnitRunable::OnTemplateLoad(child);
  ForEachComponent([&](UnitComponentBase& component) { component.OnTemplateLoad(child); });
}

void WorldUnit::OnTemplateUnLoad(Handle<SceneObject> child) {
  UnitRunable::OnTemplateUnLoad(child);
  ForEachComponent([&](UnitComponentBase& component) { component.OnTemplateUnLoad(child); });
}

void WorldUnit::OnReset() {
  UnitRunable::OnReset();
  components_step_ = false;
  // The list is emptied before the first Reset runs, so a ForEachComponent loop further up the
  // stack ends, and GetUnitComponent finds no component that is half reset.
  for (auto& component : std::exchange(UnitComponentList, {})) {
    component->Reset();
    KeepUntilFrameEnds(std::move(component));
  }
  IsAutoGround = false;
  AutoGroundUpdateBatch = 0;
  GroundOffset = 0;
}

void WorldUnit::OnUpdate(int) {
  // Most kinds have nothing to do in a frame, and each component and its visual lie apart in the heap.
  if (components_step_) ForEachComponent([](UnitComponentBase& component) { component.Update(); });
  if (IsAutoGround && IsGroundCheckDue()) CheckAutoGround();
}

void WorldUnit::EnabledAutoGround(float ground_offset, float start_speed, float gravity) {
  if (UseTemplate()) return;
  GroundOffset = ground_offset;
  DefaultGravitySpeed = start_speed;
  GravitySpeed = gravity;
  IsAutoGround = true;
  // With 23 units the batch is 3, so once landed this unit takes its turn on frames 3, 13, 23 and
  // so on.
  AutoGroundUpdateBatch = UnitManager::Instance().GetUnitCount() % AutoGroundUpdateBatchCount;
  CheckAutoGround();
}

bool WorldUnit::HasLanded() const { return FloatCompareExtend::EQ(GroundOffset, 0); }

bool WorldUnit::IsGroundCheckDue() const {
  // A falling unit does not wait for its turn, since each check moves it by one frame's delta
  // only.
  if (HasLanded() && Time::FrameCount() % AutoGroundUpdateBatchCount != AutoGroundUpdateBatch) return false;
  const UnitBase* player = UnitManager::Instance().GetLocalPlayer();
  const float radius = std::abs(GlobalConfig::EnabledWorldUnitAutoGroundDistance);
  if (!player || radius > kLargestGroundingRadius) return true;
  // Height is left out: with a radius of 50, offsets of 30 and 40 metres give 900 + 1600 = 2500,
  // which is still in range.
  return SqrLength(XZ(Position() - player->Position())) <= radius * radius;
}

void WorldUnit::CheckAutoGround() {
  if (SubSceneManager::IsSubSceneLoaded(GetInitPosition())) SettleOnGround();
}

void WorldUnit::SettleOnGround() {
  WorldUnitVisual* visual = VisualOf(*this);
  if (!visual || !visual->MainObj()) return;

  if (GroundOffset > 0) {
    // The height moves with the old speed before gravity changes it. From 2 m at speed 0, with
    // gravity 10 and frames of 0.02 s, the first step leaves 2 m and a speed of -0.2, and the
    // second gives 1.996 m.
    GroundOffset += DefaultGravitySpeed * Time::Delta();
    DefaultGravitySpeed -= Time::Delta() * GravitySpeed;
  }
  // The last step can pass below the ground, say to -0.03. The clamp makes that exactly 0, which
  // ends the fall and lets HasLanded hold.
  GroundOffset = std::max(GroundOffset, 0.0f);
  // It must not shove anybody aside on its way down.
  if (IsAutoGround && visual->ColliderIsActive()) visual->UpdateColliderActive(HasLanded(), false);

  const Vector3 place = GetInitPosition();
  // The model's own layer is taken out so that the ray does not land on the unit itself.
  const int layers =
      SubSceneManagerExtension::SampleGroundHeightLayerMask() & ~GameLayer::Mask(visual->MainObj()->Layer());
  const GroundSample ground = SubSceneManagerExtension::SampleSubSceneHeightByRay(place, true, layers, true);
  visual->FitGround(ground.normal);
  if (!ground.found) return;
  SetPosition({place.x, ground.height + GroundOffset, place.z});
  visual->SetVisualPos(Position());
}

bool WorldUnit::IsContainCollider() const {
  const WorldUnitVisual* visual = VisualOf(*this);
  return visual && visual->IsContainCollider();
}

void WorldUnit::AddLockMixLowerWeightState(int state) {
  Defer([this, state] {
    const WorldUnitVisual* visual = VisualOf(*this);
    if (visual && visual->GetAnimControl()) visual->GetAnimControl()->AddLockMixLowerWeightState(state);
  });
}

int WorldUnit::GetDetectLayer() const {
  return GetCommonDetectLayer() &
         ~GameLayer::Mask(GameLayer::LAYER_TREE, GameLayer::LAYER_PLAYER, GameLayer::LAYER_LOCALPLAYER);
}

bool WorldUnit::CanStayOnTheAbove() const {
  // For a monster the AI flag alone decides. Other units ask their model, and one without a visual
  // or extra info can be stood on.
  if (const auto* monster =
          static_cast<MonsterUnitComponent*>(GetUnitComponent(WorldUnitComponentType::Monster)))
    return !monster->SupportAI();
  const auto extra_info = GetUnitVisual() ? GetUnitVisual()->ModelExtraInfo() : nullptr;
  return !extra_info || extra_info->IsCanStayOnTheAbove();
}

}  // namespace qx
