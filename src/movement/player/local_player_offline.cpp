/*
 * Runs the local player without a server: it places the player, builds its unit and UI, and feeds
 * the controller's tunable fields into unit properties and camera parameters. AppearPlayer loads
 * the surrounding sub-scenes first where needed and then hands over to CreatePlayer. The speeds
 * are written through the local player that UnitManager knows, so they take effect only once
 * CreatePlayer has registered the unit.
 */
#include "avatar/avatar_visual.h"
#include "avatar/model_info.h"
#include "camera_input/camera/camera_controller.h"
#include "core/debug/console_commands.h"
#include "core/debug/frame_rate_overlay.h"
#include "core/game_manager.h"
#include "engine/math/random.h"
#include "engine/scene/scene_object.h"
#include "movement/player/local_player_controller.h"
#include "movement/unit_access.h"
#include "resources/resource_loader.h"
#include "units/kinds/local_charactor.h"
#include "units/state/actor_property.h"
#include "units/unit_manager.h"
#include "units/user_info.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {
namespace {

constexpr const char* kOfflineRole = "0";
// All 64 bits set. The unit is created and registered as the local player under this same value,
// so the two uses must stay equal.
constexpr uint64_t kOfflineDigGuid = ~uint64_t{0};
constexpr float kFirstSpeed = 5000;
// Shares of the standing speed: 5000 gives 3575 crouching and 1280 crawling.
constexpr float kCrouchShare = 0.715f, kCrawlShare = 0.256f;

// Starting values that do not depend on the chosen speed; UpdateOfflineSpeed writes the speed
// limits. The accelerations are large enough to be almost instant: from 0 to 5000 at 100000 per
// second takes 50 ms.
constexpr std::pair<ActPropDef, float> kOfflineProperties[] = {
    {ActPropDef::CurMoveSpeed, 0},     {ActPropDef::MoveAccelerate, 100000},  {ActPropDef::MoveDesc, 100000},
    {ActPropDef::CurShiftSpeed, 0},    {ActPropDef::ShiftAccelerate, 100000}, {ActPropDef::ShiftDesc, 100000},
    {ActPropDef::CurRotSpeed, 0},      {ActPropDef::RotAccelerate, 7200000},  {ActPropDef::RotDesc, 7200000},
    {ActPropDef::MaxRotSpeed, 720000}, {ActPropDef::MoveGear, 100},           {ActPropDef::ShiftGear, 100},
    {ActPropDef::JumpInitSpeed, 8000}};

}  // namespace

// Online, the move is left to the map transfer command and no unit is touched here. Offline, the
// player is built anew at the position, at once or after its sub-scenes have loaded.
void LocalPlayerController::AppearPlayer(const Vector3& position) {
  if (GameManager::s_bIsOnlineGame)
    return DebugLogConsoleRegister::MapTransfer(position.x, position.y, position.z);
  // Must come before CreatePlayer, which gives up early while UnitManager still has a local
  // player.
  UnitManager::Instance().Reset();
  if (SubSceneManager::ActivedMapName.empty() || !SubSceneManager::IsSubScenesResetNeedLoading(position))
    return CreatePlayer(position);
  SubSceneManager::PrepearInitSubScenes(position, Object().Forward(),
                                        [self = Handle(this)](Vector3 ground, float) {
                                          // Loading may outlast this controller, so the handle is
                                          // tested before use. The player is placed at the
                                          // position the loader reports, not at the one first
                                          // asked for.
                                          if (self) self->CreatePlayer(ground);
                                        });
}

void LocalPlayerController::RandomAppearPlayer() {
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (!player) return;
  Random& random = Random::Shared();
  // The offset is drawn per axis, so the area is a square: with a radius of 10 the corners lie
  // about 14.1 away. The sum is complete before AppearPlayer runs, so resetting the units there
  // cannot disturb it.
  AppearPlayer(player->Position() +
               Vector3{random.Range(-1.0f, 1.0f), 0, random.Range(-1.0f, 1.0f)} * RandomTransmitRadius);
}

void LocalPlayerController::CreatePlayer(const Vector3& position) {
  // Keeps x and z and takes the height from the scene, so the caller's y does not decide where the
  // unit stands.
  const Vector3 place(
      position.x, SubSceneManagerExtension::SampleSubSceneMoveHeight(position, GameLayer::LAYER_LOCALPLAYER),
      position.z);
  GameManager::StartGameManager();
  UnitManager& units = UnitManager::Instance();
  // Keeps a second call from making another player. The game manager has been started by then in
  // either case.
  if (units.GetLocalPlayer()) return;

  // Has to precede SetLocalPlayerGuid below, which registers the unit under UserInfo::RoleId.
  UserInfo::UpdateRoleId(kOfflineRole);
  CreateUnitModelInfoCollection models;
  // The last argument is true while the collection is empty, which marks the first path apart from
  // the later ones.
  for (const std::string& path : DefaultModels) models.Add(path, "", models.Count() == 0);
  const Vector3 facing(0, Object().EulerAngles().y, 0);
  constexpr UnitTypeDefine kKind = UnitTypeDefine::LocalCharacter;
  // With a MainBone the body is assembled from BodyTemplates and the models gathered above go
  // unused; without one, those models are used.
  UnitBase* player =
      MainBone
          ? units.CreateUnit(kOfflineRole, kOfflineDigGuid, kKind, place, facing, 0, MainBone, BodyTemplates)
          : units.CreateUnit(kOfflineRole, kOfflineDigGuid, kKind, place, facing, 0, &models);
  if (!player) return;
  player->InitStateMap();
  player->StartLoadVisual();
  player->AddController(ControllerType::CT_SyncCommonMove);
  player->AddController(ControllerType::CT_CharactorPlayerCtrl);
  // Must come before UpdateOfflineSpeed, which finds the player through UnitManager and silently
  // returns if there is none.
  units.SetLocalPlayerGuid(UserInfo::RoleId, kOfflineDigGuid);

  UpdateOfflineSpeed(kFirstSpeed, kFirstSpeed);
  for (const auto& [id, value] : kOfflineProperties)
    player->GetActorProperty()->SetActorProperty(id, value, false);
  LogSubsystem::LogWarning("CreatePlayer OffLine : {}", place);
}

// A UIRoot already set wins over the template, and with neither the new root stays empty.
void LocalPlayerController::BuildOfflineUi() {
  SceneObject& root = SceneObject::Create("OfflineUIRoot");
  if (UIRoot) return UIRoot->SetParent(root);
  if (OfflineGameUITemplatePath.empty()) return;
  ResourceLoader::LoadResource<SceneObject>(OfflineGameUITemplatePath,
                                            [root = Handle(root)](const std::string&, const AnyRef& loaded) {
                                              // The load may yield nothing or another type, and
                                              // the root may be gone by the time it ends; the UI
                                              // is attached only if both are there.
                                              if (auto* ui = loaded.As<SceneObject>(); ui && root)
                                                ui->SetParent(root);
                                            });
}

// Derives the slower gaits from two speeds. A move speed of 5000 sets half speed to 2500,
// crouching to 3575 and crawling to 1280. Swimming ignores both arguments and takes its limits
// straight from the fields.
void LocalPlayerController::UpdateOfflineSpeed(float move_speed, float shift_speed) const {
  using P = ActPropDef;
  LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  if (!player) return;
  const std::pair<P, float> speeds[] = {{P::MaxMoveSpeed, move_speed},
                                        {P::MaxMoveBackSpeed, move_speed},
                                        {P::HalfMaxMoveSpeed, 0.5f * move_speed},
                                        {P::CrouchMaxSpeed, kCrouchShare * move_speed},
                                        {P::CrewMaxSpeed, kCrawlShare * move_speed},
                                        {P::MaxShiftSpeed, shift_speed},
                                        {P::CrouchShiftMaxSpeed, kCrouchShare * shift_speed},
                                        {P::CrewShiftMaxSpeed, kCrawlShare * shift_speed},
                                        {P::SwimingMaxSpeed, SwimingMaxSpeed},
                                        {P::SwimingMaxBackSpeed, SwimingMaxBackSpeed},
                                        {P::SwimingMaxShiftSpeed, SwimingMaxShiftSpeed}};
  for (const auto& [id, speed] : speeds) SetProperty(*player, id, speed);
}

// Copies the fields as they are now. A field changed later reaches the camera only when this is
// called again.
void LocalPlayerController::UpdateOfflineCamera() const {
  using P = TPPCameraParameterType;
  const std::pair<P, float> parameters[] = {{P::CameraOffsetX, CamOffX},
                                            {P::CameraOffsetY, CamOffY},
                                            {P::CameraOffsetZ, CamOffZ},
                                            {P::LookatOffsetX, CamLookAtOffX},
                                            {P::LookatOffsetY, CamLookAtOffY},
                                            {P::LookAtForwardDist, CamLookAtForwardDist},
                                            {P::CameraLerpSpeed, CamLerpSpeed},
                                            {P::CameraOffsetLerpSpeed, CamOffLerpSpeed},
                                            {P::ColliderJoinedLerpSpeed, CamCollideJoinedLerpSpeed},
                                            {P::ColliderLeaveLerpSpeed, CamCollideLeaveLerpSpeed},
                                            {P::SwitchCameraPosLerpSpeed, SwtichCameraSpeed},
                                            {P::PushDistance, PushDistance},
                                            {P::PushDistanceLerpSpeed, PushDistanceLerpSpeed},
                                            {P::FOV, HorizontalFOV}};
  for (const auto& [type, value] : parameters) CameraController::SetArenaCameraParameter(type, value);
  CameraController::SetArenaCameraShakeAllowAngle(CameraShakeAllowAngle.x, CameraShakeAllowAngle.y);
  CameraController::SetArenaCameraPitchLimitAngle(PitchAngleUp, PitchAngleDown);
}

void LocalPlayerController::KeyCode8OnEvent(Key, KeyboardOnEventType type) {
  const LocalCharactor* player = UnitManager::GetLocalPlayerByStatic();
  // The cast gives null for a missing visual as well as for one that is not an AvatarVisual, so
  // one test below covers both.
  auto* avatar = player ? dynamic_cast<AvatarVisual*>(player->GetUnitVisual()) : nullptr;
  if (type != KeyboardOnEventType::KeyUp || !avatar || DebugParts.empty()) return;
  // The list is known not to be empty here. Range must leave out its upper end, since size() is
  // not a valid index.
  const std::string& part = DebugParts[Random::Shared().Range(0, static_cast<int>(DebugParts.size()))];
  LogSubsystem::LogWarning(" AddNew Avatar part {}", part);
  avatar->AddNewAvatarPart(part);
}

// Clears the counter text before adding the new line, so repeated calls replace the position
// rather than pile up lines.
void LocalPlayerController::UpdateAllAroundInfo(const LocalCharactor& player) const {
  if (!player.GetUnitVisual()) return;
  const Vector3 client = player.GetUnitVisual()->GetVisualPos(true), server = ToServer(client);
  CustomCounterData::ClearData();
  CustomCounterData::AddData(
      fmt::format("Client Pos: {:.1f}, {:.1f}, {:.1f} | Server Pos: {:.1f}, {:.1f}, {:.1f}\n", client.x,
                  client.y, client.z, server.x, server.y, server.z));
}

}  // namespace qx
