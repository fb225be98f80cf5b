// The model of a piece, its levels and hit points, its effects and its door. Every change of the model goes
// through the build manager's serial loader, so that unloads, loads and show or hide requests take effect in
// the order they were asked for.
#include "building/piece_behaviour.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/physics/collider.h"
#include "interaction/door/door_anim.h"
#include "interaction/monitor/interactive_targets.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/resource_manager.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "script/tables/building_records.h"
#include "script/tables/game_table_manager.h"
#include "script/tables/world_unit_records.h"

namespace qx {

// A show or hide request of a piece's model, on its way through the loader.
struct AsyncSetModelObjStateContext {
  explicit AsyncSetModelObjStateContext(bool isShowModel) : IsShowModel(isShowModel) {}
  bool IsShowModel;
};

namespace {

void PlayEffect(PieceBehaviour& piece, int effectInfoID) {
  const auto proxy = LuaKernel::GetProxy<LuaArenaObjectEffectProxy>();
  if (!proxy || !proxy->ApplyEffectBySceneObj) return;
  proxy->ApplyEffectBySceneObj(&piece.Object(), effectInfoID, piece.CurrentPosition(),
                               piece.CurrentRotation(), true);
}

}  // namespace

void PieceBehaviour::Placed(const std::string& playerRoleID) {
  PlayerRoleID = playerRoleID;
  ChangeState(StateType::Placed);
  ReloadModelObj();
}

void PieceBehaviour::UnloadModelObj() {
  if (!PieceCurrentModelObj) return;
  SwitchMaterialToPlacedMode();
  ClearEditModeMaterial();
  // The door's parts go with the model, so that the next model's parts are the ones that move.
  if (CurrentDoorAniController) CurrentDoorAniController->Reset();
  ResourceManager::CollectResourceInstance(PieceCurrentModelObj);
  PieceCurrentModelObj = nullptr;
}

void PieceBehaviour::ReloadModelObj() {
  const Handle<PieceBehaviour> self(this);
  OrdinalResourceLoader& loader = CurrentResourceLoader();
  loader.NewEmptyHighPriorityAction([self] {
    if (self) self->UnloadModelObj();
  });
  if (PieceCurrentLevel == 0 || SourcePathArr.empty()) return;

  size_t index = PieceCurrentLevel - 1;
  if (index >= SourcePathArr.size()) {
    LogSubsystem::LogError("PieceBehaviour ReloadModelObj index > SourcePathArr.length");
    index = 0;
  }
  const std::string& path = SourcePathArr[index];
  if (path.empty()) {
    LogSubsystem::LogError("PieceBehaviour ReloadModelObj modelPath is Null or Empty CurrentLevel:{0}",
                           PieceCurrentLevel);
    return;
  }
  loader.LoadResourceyHighPriority<SceneObject>(
      path, [self, generation = ModelLoadGeneration](const std::string&, const AnyRef& loaded) {
        auto* model = loaded.As<SceneObject>();
        if (!model) return LogSubsystem::LogError("PieceBehaviour ReloadModelObj modelObj is Null");
        // A piece that was destroyed, or recycled since, has no use for it.
        if (!self || self->ModelLoadGeneration != generation)
          return void(ResourceManager::CollectResourceInstance(Handle<SceneObject>(model)));
        self->AttachModelObj(model);
      });
}

void PieceBehaviour::AttachModelObj(Handle<SceneObject> model) {
  if (!CurrentIsShowModelObj) return void(ResourceManager::CollectResourceInstance(model));

  PieceCurrentModelObj = model;
  model->SetParent(&Object(), Keep::Local);
  model->ResetLocalPose();
  model->SetActive(true);
  SceneObjectHelper::SetSceneObjectLayer(model, GameLayer::LAYER_PIECE);

  Colliders = Object().GetComponents<Collider>(SceneObject::Scope::Descendants, Inactive::Skip);
  UpdateAllColliderEnable(_CurrentState != StateType::Preview);
  InitMaterial();
  // The new model takes the look, scale and switches of the state.
  ChangeState(_CurrentState);
  SetInteractivePointInfo();
}

void PieceBehaviour::SetModelObjState(bool isShowModel) {
  const Handle<PieceBehaviour> self(this);
  CurrentResourceLoader().NewContextEmptyHighPriorityAction(
      [self](const std::shared_ptr<AsyncSetModelObjStateContext>& context) {
        if (!self || !context || context->IsShowModel == self->CurrentIsShowModelObj) return;
        self->CurrentIsShowModelObj = context->IsShowModel;
        if (context->IsShowModel) return self->ReloadModelObj();
        // The model goes back with its own materials, as it would on any unload, so that it is not reused
        // wearing copies that are about to be destroyed.
        self->UnloadModelObj();
        self->InitMaterial();
      },
      std::make_shared<AsyncSetModelObjStateContext>(isShowModel));
}

// Levels and effects

void PieceBehaviour::OnLevelUp(int level, uint32_t maxHp) {
  PieceCurrentLevel = static_cast<uint16_t>(level);
  PieceMaxHp = maxHp;
  ReloadModelObj();
  PlayUpdateLevelEffect();
}

void PieceBehaviour::PlayUpdateLevelEffect() {
  if (PieceCurrentLevel > UpLevelEffectInfoArr.size()) return;
  if (PieceCurrentLevel == 0)
    return LogSubsystem::LogError("PieceBehaviour PlayUpdateLevelEffect this.PieceCurrentLevel <= 0");
  PlayEffect(*this, UpLevelEffectInfoArr[PieceCurrentLevel - 1]);
}

void PieceBehaviour::PlayRemoveEffect() {
  if (RemoveEffectInfoArr.empty() || PieceCurrentLevel > RemoveEffectInfoArr.size()) return;
  if (PieceCurrentLevel == 0)
    return LogSubsystem::LogError("PieceBehaviour PlayRemoveEffect this.PieceCurrentLevel < 0");
  PlayEffect(*this, RemoveEffectInfoArr[PieceCurrentLevel - 1]);
}

// Doors

void PieceBehaviour::SetInteractivePointInfo() {
  if (!PieceCurrentModelObj) return;
  const auto build = Data::GameTableManager::GetData<Data::Build>(PieceDataID);
  if (!build) return LogSubsystem::LogError("PieceBehavior SetInteractivePointInfo stdBuildData is Null");
  const auto info = Data::GameTableManager::GetData<Data::BuildPieceInfo>(build->_PieceInfoID);
  if (!info) return LogSubsystem::LogError("PieceBehavior SetInteractivePointInfo ");
  if (info->_DoorProperties < 1) return;
  const auto door = Data::GameTableManager::GetData<Data::DoorUnit>(info->_DoorProperties);
  if (!door || door->_Item.empty()) return;

  InitDoorAnimation();
  // Only a placed piece offers its door points: previews and edit highlights offer no interaction.
  const bool placed = _CurrentState == StateType::Placed;
  for (const auto& point : door->_Item) {
    if (!point.ID) continue;
    for (const Handle<SceneObject>& object : SceneObjectHelper::FindChilds(PieceCurrentModelObj, *point.ID)) {
      object->SetActive(placed);
      if (placed)
        object->GetOrAddComponent<BuildPieceInteractiveMonitor>().InitPieceInteractiveMonitor(
            PlayerRoleID, PieceID, point.PointPosition, point.PointType);
    }
  }
}

void PieceBehaviour::InitDoorAnimation() {
  if (!CurrentDoorAniController) CurrentDoorAniController = std::make_shared<DoorAnimController>();
  CurrentDoorAniController->Init(PieceCurrentModelObj);
}

void PieceBehaviour::PlayDoorAnimation(int doorState, bool isIngoreProcess) {
  if (!PieceCurrentModelObj)
    return LogSubsystem::LogError("PieceBehavior PlayDoorAnimation this.PieceCurrentModelObj is Null");
  if (!CurrentDoorAniController)
    return LogSubsystem::LogError("PieceBehavior PlayDoorAnimation this.CurrentDoorAniController is Null");
  CurrentDoorAniController->PlayDoorAnimation(static_cast<DoorOperationAniEnum>(doorState), isIngoreProcess);
}

}  // namespace qx
