#include "core/debug/console_commands.h"

#include "core/debug/debug_console.h"
#include "core/debug/frame_rate_overlay.h"
#include "core/game_manager.h"
#include "core/log_subsystem.h"
#include "engine/base/text.h"
#include "engine/graphics/sky.h"
#include "engine/scene/scene.h"
#include "net/net_subsystem.h"
#include "protocol/account/asset_gm.host.h"
#include "protocol/cmd_type.fwd.h"
#include "render/settings/engine_render_settings.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"

namespace qx {
namespace {

using Register = DebugLogConsoleRegister;

// The handler's parameters give the command's their types.
template <class... Args>
void Add(const char* name, const char* description, void (*handler)(Args...),
         std::array<const char*, sizeof...(Args)> parameters = {}) {
  [&]<size_t... I>(std::index_sequence<I...>) {
    DebugConsole::AddCommand({name,
                              description,
                              {{parameters[I], Args()}...},
                              [handler]([[maybe_unused]] const DebugConsole::Arguments& given) {
                                handler(std::get<Args>(given[I])...);
                              }});
  }
  (std::index_sequence_for<Args...>());
}

std::string Place(float x, float y, float z) {
  return fmt::format("{} {} {}", FloatText(x), FloatText(y), FloatText(z));
}

// The sky's clock. The game counts the length of a day in minutes.
void TimeInfo() {
  const Handle<Sky> sky = Sky::Current();
  if (!sky) return Log::Info("天气系统无效");
  Log::Info("DayLength = {}\nHour = {}\n", FloatText(sky->day_length / 60), FloatText(sky->time_of_day));
}

void RunTime(bool goes) {
  if (const Handle<Sky> sky = Sky::Current()) sky->time_goes = goes;
}
void OpenTime() { RunTime(true); }
void StopTime() { RunTime(false); }

void SetTime(float hour) {
  if (const Handle<Sky> sky = Sky::Current()) sky->time_of_day = hour;
}

void ShowStats(int mode) {
  if (const auto overlay = Scenes::FindComponent<FrameRateOverlay>(Inactive::Include)) {
    overlay->shown = mode == 1 || mode == 2;
    overlay->counts_frames = mode == 1;
  }
}

void OpenGM() { Register::SendGMCMD("help"); }
void AddItems(int id, int count) { Register::SendGMCMD(fmt::format("create_item {} {}", id, count)); }
void AddItem(int id) { AddItems(id, 1); }
void UnlockDrawing(int group) { Register::SendGMCMD(fmt::format("add_drawing {}", group)); }

void SpawnUnitAt(int id, float x, float y, float z) {
  Register::SendGMCMD(fmt::format("create_unit {} {}", id, Place(x, y, z)));
}

void SpawnUnit(int id) {
  if (const UnitBase* player = UnitManager::GetLocalPlayerByStatic())
    SpawnUnitAt(id, player->Position().x, player->Position().y, player->Position().z);
}

void DrawBatch(int on) { EngineRenderSettings::DrawBatcherEnable = on; }

}  // namespace

void Register::InitCommand() {
  Add("timeinfo", "天气系统信息", TimeInfo);
  Add("openTime", "设置游戏内时间", OpenTime);
  Add("stopTime", "设置游戏内时间", StopTime);
  Add("setTime", "设置游戏内时间", SetTime, {"hour"});
  Add("stats", "设置统计调试信息（1-开启，2-只显示位置，3-关闭)", ShowStats, {"mode"});
  Add("openGM", "打开GM指令", OpenGM);
  for (const char* name : {"addItem", "create_item"}) {
    Add(name, "添加物品", AddItem, {"id"});
    Add(name, "添加物品", AddItems, {"id", "count"});
  }
  for (const char* name : {"map_transfer", "transmit"}) Add(name, "玩家传送", MapTransfer, {"x", "y", "z"});
  for (const char* name : {"spawnUnit", "create_unit"}) {
    Add(name, "手动刷怪", SpawnUnit, {"id"});
    Add(name, "手动刷怪", SpawnUnitAt, {"id", "x", "y", "z"});
  }
  Add("unlockDrawing", "解锁配方", UnlockDrawing, {"group"});
  Add("drawbatch", "Draw Batch", DrawBatch, {"on"});
  DebugConsole::UnknownLine().Add(&InvalidCmdOnExecute);
}

void Register::SendGMCMD(const std::string& command) {
  auto* net = GameManager::GetSubsystem<NetSubsystem>();
  if (!net) return;
  ProtoAssetGm::TcmGm message;
  message.set_data(command);
  net->SendMessage(static_cast<int>(ProtoCmdType::CmdType::CmdTypeAssetGm), ProtoAssetGm::CM_GM, message);
}

void Register::MapTransfer(float x, float y, float z) { SendGMCMD("map_transfer " + Place(x, y, z)); }

void Register::OnReceivedGMCmds(std::vector<GMCommand> commands) {
  SupportGMCmdList = std::move(commands);
  for (const auto& [command, description] : SupportGMCmdList)
    LogSubsystem::Log("{} {}", command, description);
}

void Register::OnReceivedGMText(std::string_view text) { LogSubsystem::Log("{}", text); }

void Register::InvalidCmdOnExecute(const std::string& line, const std::vector<std::string>& words) {
  if (!words.empty() && std::ranges::count(SupportGMCmdList, words[0], &GMCommand::Cmd) > 0) SendGMCMD(line);
}

}  // namespace qx
