#include "core/debug/console_commands.h"
#include "core/debug/debug_console.h"
#include "core/game_manager.h"
#include "core/global_config.h"
#include "core/log_subsystem.h"
#include "core/scenes/game_scene_manager.h"
#include "core/services/game_prefs.h"
#include "core/services/timer_task.h"
#include "core/services/worker_thread_queue.h"
#include "engine/lua/binder.h"
#include "engine/lua/state.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace qx {

void BindCoreHelpers();
void BindDevtools();

namespace {

using OnTimer = TimerTask::OnTimer;
using Bound = std::optional<bool>;

void BindTimers() {
  lua::Module("TimerTask")
      .Static<int (*)(float, OnTimer)>("NewTimer", TimerTask::NewTimer)
      .Static<int (*)(float, int, OnTimer)>("NewTimer", TimerTask::NewTimer)
      .Static<int (*)(float, float, int, OnTimer)>("NewTimer", TimerTask::NewTimer)
      .Static<int (*)(float, OnTimer)>("NewBackgroundWorkTimer", TimerTask::NewBackgroundWorkTimer)
      .Static<int (*)(float, int, OnTimer)>("NewBackgroundWorkTimer", TimerTask::NewBackgroundWorkTimer)
      .Static<int (*)(float, float, int, OnTimer)>("NewBackgroundWorkTimer",
                                                   TimerTask::NewBackgroundWorkTimer)
      .Static<int (*)(int64_t, OnTimer)>("NewTimerByDateTime", TimerTask::NewTimerByDateTime)
      .Static<int (*)(int64_t, float, int, OnTimer)>("NewTimerByDateTime", TimerTask::NewTimerByDateTime)
      .Static("BindSceneObject", TimerTask::BindSceneObject)
      .Static("SetIsReckonOnHide", TimerTask::SetIsReckonOnHide)
      .Static("RemoveTimer", TimerTask::RemoveTimer)
      .Static("Clear", TimerTask::Clear);
}

// A preference call whose last argument, the binding to the role, may be left out.
template <class Result, class Value>
auto Unbound(Result (*call)(std::string_view, Value, bool)) {
  return [call](std::string_view key, Value value, Bound bound) {
    return call(key, value, bound.value_or(false));
  };
}

void BindStores() {
  lua::Module("GamePrefs")
      .Static("GetBindedCurrentRoleKey", GamePrefs::GetBindedCurrentRoleKey)
      .Static("LoadGamePrefs", GamePrefs::LoadGamePrefs)
      .Static("SaveGamePrefs", GamePrefs::SaveGamePrefs)
      .Static("ClearPrefs", GamePrefs::ClearPrefs)
      .Static("ClearKey",
              [](std::string_view key, Bound bound) { GamePrefs::ClearKey(key, bound.value_or(false)); })
      .Static("HasPrefsType", [](std::string_view key,
                                 Bound bound) { return GamePrefs::HasPrefsType(key, bound.value_or(false)); })
      .Static("GetStringValue", Unbound(GamePrefs::GetStringValue))
      .Static("SetStringValue", Unbound(GamePrefs::SetStringValue))
      .Static("GetFloatValue", Unbound(GamePrefs::GetFloatValue))
      .Static("SetFloatValue", Unbound(GamePrefs::SetFloatValue))
      .Static("GetIntValue", Unbound(GamePrefs::GetIntValue))
      .Static("SetIntValue", Unbound(GamePrefs::SetIntValue))
      .Static("GetBoolValue", Unbound(GamePrefs::GetBoolValue))
      .Static("SetBoolValue", Unbound(GamePrefs::SetBoolValue));

  lua::Module("GlobalConfig")
      .StaticField("Gravity", &GlobalConfig::Gravity)
      .StaticField("StandWalkScatterCoefficient", &GlobalConfig::StandWalkScatterCoefficient)
      .StaticField("StandQuickRunScatterCoefficient", &GlobalConfig::StandQuickRunScatterCoefficient)
      .StaticField("JumpScatterCoefficient", &GlobalConfig::JumpScatterCoefficient)
      .StaticField("SquatWalkScatterCoefficient", &GlobalConfig::SquatWalkScatterCoefficient)
      .StaticField("SquatIdleScatterCoefficient", &GlobalConfig::SquatIdleScatterCoefficient)
      .StaticField("EnabledWorldUnitAutoGroundDistance", &GlobalConfig::EnabledWorldUnitAutoGroundDistance);

  lua::Module("LoginModel")
      .Static("GetLoginData", LoginModel::GetLoginData)
      .Static("SetLoginData", LoginModel::SetLoginData)
      .Static("GetServerData", LoginModel::GetServerData)
      .Static("SetServerData", LoginModel::SetServerData)
      .Static("GetCurrentServerId", LoginModel::GetCurrentServerId)
      .Static("SetCurrentServerId", LoginModel::SetCurrentServerId)
      .Static("GetReconnectState", LoginModel::GetReconnectState)
      .Static("SetReconnectState", LoginModel::SetReconnectState)
      .Static("Clear", LoginModel::Clear);
}

void BindGameFlow() {
  using enum TargetSceneType;
  lua::Enum<TargetSceneType>("TargetSceneType", {{"None", None},
                                                 {"LoginScene", LoginScene},
                                                 {"CreateRoleScene", CreateRoleScene},
                                                 {"DepotScene", DepotScene},
                                                 {"ArenaScene", ArenaScene},
                                                 {"UpdateScene", UpdateScene}});
  lua::Enum<LoadEventSceneType>("LoadEventSceneType", {{"LoadingScene", LoadEventSceneType::LoadingScene},
                                                       {"RealityScene", LoadEventSceneType::RealityScene}});
  lua::Module("GameSceneManager")
      .StaticField("CurrentSceneType", &std::as_const(GameSceneManager::CurrentSceneType));

  lua::Class<GameManager, Component>("GameManager")
      .StaticProperty("Manager", GameManager::Manager)
      .StaticProperty("GAME_VERSION", GameManager::GAME_VERSION)
      .StaticProperty("CODE_VERSION", GameManager::CODE_VERSION)
      .StaticProperty("RESOURCE_VERSION", GameManager::RESOURCE_VERSION)
      .StaticProperty("RealtimeSinceStartup", GameManager::RealtimeSinceStartup)
      .StaticProperty("RealDeltaTime", GameManager::RealDeltaTime)
      .StaticProperty("FPS", GameManager::FPS)
      .StaticProperty("AverageFPS", GameManager::AverageFPS)
      .StaticField("s_bIsOnlineGame", &GameManager::s_bIsOnlineGame)
      .Field("IsOpenDebug", &GameManager::IsOpenDebug)
      .Method("GetCurrentGameFPS", &GameManager::GetCurrentGameFPS)
      .Method("StartUpdate", &GameManager::StartUpdate)
      .Method("OpenDebug", &GameManager::OpenDebug);

  lua::Module("LogSubsystem")
      .Static("Log", [](std::string_view text) { LogSubsystem::Log("{}", text); })
      .Static("LogWarning", [](std::string_view text) { LogSubsystem::LogWarning("{}", text); })
      .Static("LogError", [](std::string_view text) { LogSubsystem::LogError("{}", text); });
}

struct ScriptCommand {
  int id;
  lua::Value callback;
};
auto& script_commands = *new std::vector<ScriptCommand>;

// Those of a closed script state would hide their namesakes from the new one.
void RemoveScriptCommands(bool only_of_closed_states) {
  std::erase_if(script_commands, [&](const ScriptCommand& command) {
    if (only_of_closed_states && command.callback) return false;
    DebugConsole::RemoveCommand(command.id);
    return true;
  });
}

DebugConsole::Argument ExampleOf(std::string_view type) {
  if (type == "int") return 0;
  if (type == "float") return 0.0f;
  if (type == "bool") return false;
  if (type == "string") return std::string();
  throw Error("a command's parameter cannot be of the type \"{}\"", type);
}

// ([Count types,] command, description, callback, Count parameter names). Without types they are texts.
template <int Count>
int AddScriptCommand(lua::Stack& stack) {
  const int types = stack.Count() > 3 + Count ? Count : 0;
  DebugConsole::Command command{stack.Get<std::string>(types + 1), stack.Get<std::string>(types + 2)};
  for (int i = 1; i <= Count; ++i) {
    command.parameters.push_back(
        {stack.Get<std::string>(types + 3 + i), ExampleOf(types ? stack.Get<std::string>(i) : "string")});
  }
  const auto callback = stack.Get<lua::Value>(types + 3);
  command.run = [callback](DebugConsole::Arguments arguments) {
    std::vector<AnyValue> values;
    for (auto& argument : arguments)
      values.push_back(std::visit([](auto& value) { return ValueOf(value); }, argument));
    callback.Invoke(values, {});
  };
  RemoveScriptCommands(true);
  script_commands.push_back({DebugConsole::AddCommand(std::move(command)), callback});
  return 0;
}

void BindConsole() {
  using Register = DebugLogConsoleRegister;
  // Listed in the help no longer, and typing one would do nothing.
  static bool listening = (lua::State::Closed().Add([] { RemoveScriptCommands(true); }), true);
  (void)listening;
  lua::Module("DebugLogConsoleRegister")
      .Static("AddCommand", AddScriptCommand<0>)
      .Static("AddCommand1", AddScriptCommand<1>)
      .Static("AddCommand2", AddScriptCommand<2>)
      .Static("AddCommand3", AddScriptCommand<3>)
      .Static("AddCommand4", AddScriptCommand<4>)
      .Static("ClearCommand", [] { RemoveScriptCommands(false); })
      .Static("SendGMCMD", Register::SendGMCMD)
      .Static("MapTransfer", Register::MapTransfer)
      .Static("OnReceivedGMText",
              [](lua::Value message) {
                if (message) Register::OnReceivedGMText(message.Get<std::string>("Data"));
              })
      .Static("OnReceivedGMCmds", [](lua::Value message) {
        if (!message) return;
        std::vector<Register::GMCommand> commands;
        for (const auto& entry : message.Get<std::vector<lua::Value>>("Cmds")) {
          commands.push_back({entry.Get<std::string>("Cmd"), entry.Get<std::string>("Desc")});
        }
        Register::OnReceivedGMCmds(std::move(commands));
      });
}

}  // namespace

void RegisterCore() {
  BindTimers();
  BindStores();
  BindGameFlow();
  BindConsole();
  BindCoreHelpers();
  BindDevtools();
  FrameLoop::On(Stage::Shutdown).Add(&WorkerThreadQueue::Shotdown);
}

}  // namespace qx
