#pragma once

#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/base/time.h"
#include "engine/math/vector.h"

// What all of this folder asks of units and of the world.
namespace qx {

class CharacterController;
class IAnimControlInterface;
class UnitBase;
enum class ActPropDef;

// The most logic frames that one step runs. A unit that is further behind catches up over the following
// steps.
constexpr uint64_t kMostFramesInAStep = 3;

// A unit without properties gives the fallback, and takes nothing.
int PropertyI(const UnitBase& unit, ActPropDef id, int fallback = 0);
float PropertyF(const UnitBase& unit, ActPropDef id, float fallback = 0);
void SetProperty(UnitBase& unit, ActPropDef id, float value);

// Each is null while the unit has none.
CharacterController* CapsuleOf(const UnitBase& unit);
IAnimControlInterface* AnimationOf(UnitBase& unit);

// In server coordinates. Without a visual it is the logic position.
Vector3 VisualPosOf(const UnitBase& unit);
// Both set the logic value and the visual's.
void PlaceUnit(UnitBase& unit, const Vector3& position);
void TurnUnit(UnitBase& unit, const Vector3& direction);

Vector3 ToClient(const Vector3& server_position);
Vector3 ToServer(const Vector3& client_position);

// The layers on which units walk about.
constexpr int kUnitLayers =
    GameLayer::Mask(GameLayer::LAYER_ACTOR, GameLayer::LAYER_PLAYER, GameLayer::LAYER_LOCALPLAYER);
// All else that stops them.
int SceneryLayers();

// A warning in the game's log that begins with the frame's number.
template <class... Args>
void WarnInFrame(fmt::format_string<Args...> format, Args&&... args) {
  if (!LogSubsystem::bActiveLog && !LogSubsystem::bPrintLogImmediate) return;
  // On the stack unless it is long: these warnings can come every frame.
  fmt::memory_buffer text;
  fmt::vformat_to(std::back_inserter(text), format, fmt::make_format_args(args...));
  LogSubsystem::LogWarning("GF {} {}", Time::FrameCount(), std::string_view(text.data(), text.size()));
}

}  // namespace qx
