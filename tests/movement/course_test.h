#pragma once

#include "avatar/model_info.h"
#include "core/game_manager.h"
#include "engine/assets/catalogue.h"
#include "engine/assets/template.h"
#include "movement/common/common_move_controller.h"
#include "movement/player/local_player_controller.h"
#include "movement/unit_access.h"
#include "net/connect_info.h"
#include "net/net_subsystem.h"
#include "net/transport/socket_base.h"
#include "protocol/world/map_logic.host.h"
#include "tests/engine/physics_test_scene.h"
#include "tests/net/test_gateway.h"
#include "tests/support/engine_test.h"
#include "units/kinds/local_charactor.h"
#include "units/sync/unit_sync_controller.h"
#include "units/unit_common_interface.h"
#include "units/unit_manager.h"
#include "units/user_info.h"
#include "world/streaming/sub_scene_manager.h"

namespace qx {

// The sample's character on the sample's course, online and steered by the stick. Places are those within the
// course, which is the origin of the client's coordinates and not of the server's.
class CourseTest : public EngineTest {
 protected:
  static constexpr int kMapLogic = 101, kUnitSync = 5, kJumpBegin = 7, kJumpEnd = 8;
  static inline const Vector2 kAhead{0, 1};

  void SetUp() override {
    QuietScripts();  // The player's controller starts the game.
    GameManager::s_bIsOnlineGame = true;
    SubSceneManager::DynamicWorldCenter = {700, 0, 500};
    input_ = &SceneObject::Create("Input").AddComponent<LocalPlayerController>();
    ASSERT_TRUE(StepUntil([] { return GameManager::GetSubsystem<NetSubsystem>() != nullptr; }));
    Connect();
    AddTerrain({-64, -64}, 128, [](Vector2) { return 0.0f; }).Object().SetLayer(GameLayer::LAYER_TREEAIN);
    Catalogue::Require<Template>("World/Course.template.json")->Instantiate();

    UserInfo::UpdateRoleId("me");
    UnitManager::Instance().SetLocalPlayerGuid("me", 1);
    player_ =
        static_cast<LocalCharactor*>(&AddCharacter("me", 1, UnitTypeDefine::LocalCharacter, {0, 0, -18}));
    UseFrameRate(30);
  }

  UnitBase& AddCharacter(const std::string& guid, uint64_t id, UnitTypeDefine type, const Vector3& place) {
    CreateUnitModelInfoCollection models;
    models.Add("Figures/Character/Character", "", true);
    UnitBase& unit = *UnitManager::Instance().CreateUnit(guid, id, type, ToServer(place), kZero, 0, &models);
    unit.InitStateMap();
    unit.StartLoadVisual();
    unit.AddController(ControllerType::CT_SyncCommonMove);
    using enum ActPropDef;
    for (const ActPropDef speed : {MaxMoveSpeed, MaxMoveBackSpeed, MaxShiftSpeed, JumpInitSpeed})
      SetProperty(unit, speed, 6000);
    for (const ActPropDef rate : {MoveAccelerate, MoveDesc, ShiftAccelerate, ShiftDesc})
      SetProperty(unit, rate, 100000);
    EXPECT_TRUE(StepUntil([&] { return CapsuleOf(unit) != nullptr; }, 0));
    return unit;
  }

  void UseFrameRate(int rate) {
    Time::SetTargetFrameRate(rate);
    frame_seconds_ = rate == 30 ? 0.0333001 : 0.0166001;
  }

  CommonMoveController& Mover() const { return *player_->GetController<CommonMoveController>(); }
  static Vector3 FeetOf(const UnitBase& unit) { return ToClient(VisualPosOf(unit)); }
  Vector3 Feet() const { return FeetOf(*player_); }
  bool Is(MoveStateType flag) const { return player_->HasState(flag); }
  void Jump() { UnitCommonInterface::Jump("me"); }

  void Put(const Vector3& place, float heading = 0) {
    Hold({});
    Run(15);
    Mover().Teleport(ToServer(place), heading, 0, 0);
    Run(5);
    sent_.clear();
  }

  void Turn(float heading) {
    Mover().RotateBegin();
    Mover().RotateDist(static_cast<int>(heading * 1000) - player_->FaceYaw(), 0);
    Mover().RotateEnd();
  }

  // The stick reports in every frame while it is held, and once when it is let go.
  void Hold(const Vector2& direction) {
    stick_ = Normalized(direction);
    input_->JoystickOnMove({stick_, 0}, 0, Length(stick_), false, ActiveFastMoveReason::Joystick);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (stick_ != Vector2(0)) Hold(stick_);
      Step(1, frame_seconds_);
      Relay();
      if (each_frame_) each_frame_();
    }
  }

  // Gives the number of frames that it took.
  int RunUntil(const std::function<bool()>& condition, int limit = 600) {
    int frames = 0;
    for (; !condition() && frames < limit; ++frames) Run(1);
    EXPECT_TRUE(condition()) << fmt::format("he is at {}", Feet());
    return frames;
  }

  Handle<LocalPlayerController> input_;
  LocalCharactor* player_ = nullptr;
  UnitBase* twin_ = nullptr;  // If there is one, it is told all that the player sends.
  std::vector<int> sent_;     // The commands that the server has received.
  std::function<void()> each_frame_;
  std::function<void(const TestGateway::Packet&)> each_packet_;  // Each that the server receives.
  TestGateway gateway_;

 private:
  static constexpr int kMark = 250;

  static NetSubsystem& Net() { return *GameManager::GetSubsystem<NetSubsystem>(); }

  void Connect() {
    gateway_.ServeGame(Net());
    ASSERT_TRUE(StepUntil([] { return Net().IsConnect(); }, 0));
  }

  // Reads what this frame has sent, up to a mark that is sent after it.
  void Relay() {
    ASSERT_TRUE(Net().SendMessage(kMark, 0));
    for (auto packet = gateway_.Read(); packet && packet->type != kMark; packet = gateway_.Read()) {
      if (each_packet_) each_packet_(*packet);
      if (packet->type != kMapLogic) continue;
      sent_.push_back(packet->command);
      ProtoMapLogic::TsmUnitSync message;
      if (twin_ && packet->command == kUnitSync &&
          message.ParseFromArray(packet->body.data(), packet->body.size()))
        twin_->GetController<UnitSyncController>()->OnReceiveUnitData(message.data());
    }
  }

  Vector2 stick_;
  double frame_seconds_ = 0;
};

}  // namespace qx
