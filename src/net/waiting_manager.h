#pragma once

#include <cstdint>
#include <string>

namespace qx {

// A request that shows the waiting overlay.
struct WaitingConditionModel {
  uint32_t CmdType = 0, Cmd = 0;
  float StartTime = 0;    // For the overlay's script.
  float TimeoutTime = 0;  // Scaled seconds; 0 waits for ever.
  std::string ShowBtnMsg, ShowWaitingMsg, TimeoutMsg;
};

// Decides when the scripts' waiting overlay shows, hides, or gives way to a time-out dialog. A status
// record's type of -1 is a type with all bits set here.
class WaitingManager {
 public:
  static constexpr uint64_t GetKey(uint32_t cmd_type, uint32_t cmd) { return uint64_t{cmd_type} << 32 | cmd; }

  // Whether the network subsystem reports what it sends and receives.
  static void EnableHostNetworkTrigger(bool state);
  static bool IsHostNetworkTriggerEnabled();

  // Both give the request's key. Its first declaration stays.
  static uint64_t AddShowWaitingConditionWithContent(uint32_t cmd_type, uint32_t cmd, float start_time,
                                                     std::string show_waiting_msg, std::string show_btn_msg);
  static uint64_t AddShowWaitingConditionWithTimeOut(uint32_t cmd_type, uint32_t cmd, float start_time,
                                                     float time_out, std::string time_out_msg);
  // A reply that ends the wait for one request, and one that ends all waits.
  static void AddHideLoadingCondition(uint32_t cmd_type, uint32_t cmd, uint64_t show_condition_key);
  static void AddResetLoadingCondition(uint32_t cmd_type, uint32_t cmd);

  static void ShowLoadingUI(uint32_t cmd_type, uint32_t cmd);
  static void ShowLoadingUI(const WaitingConditionModel& model);
  // Takes effect in the next Update.
  static void HideLoadingUI(uint32_t cmd_type, uint32_t cmd);
  // Hides the overlay if nothing is awaited.
  static void HideLoadingUI();

  static void Reset();
  // Also forgets the replies that Update has not seen yet.
  static void Clear();
  static void Update();
};

}  // namespace qx
