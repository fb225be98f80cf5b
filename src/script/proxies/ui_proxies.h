/*
 * Lets C++ call into Lua: each Function member is built with its proxy and a function name, and
 * calling it runs that name in the module GetLuaName returns. Private members sit behind methods
 * that prepare the arguments, while public ones are called directly. The names are plain strings,
 * so a rename on one side still compiles and must be made on both.
 */
#pragma once

#include "engine/base/time.h"
#include "script/lua_kernel.h"

namespace qx {

struct WaitingConditionModel;

// The overlay that shows while a request waits for its reply.
class LuaUIWaitingProxy final : public LuaProxy {
 public:
  void ShowUI(const WaitingConditionModel& model) const;
  void HideUI() const { LuaUIWaitingHideFunction(); }
  void ShowWaitingTimeOutDialog(const WaitingConditionModel& model) const;

 private:
  // Virtual calls made while LuaProxy's own constructor runs don't reach this override, so the
  // name can be had only after that.
  std::string_view GetLuaName() const override { return "UI.Waiting.UIWaitingProxy"; }

  Function<void(float startTime, std::string_view message, std::string_view button)> LuaUIWaitingShowFunction{
      this, "OnShowUIWaitingByHost"};
  Function<void()> LuaUIWaitingHideFunction{this, "OnHideUIWaitingByHost"};
  Function<void(std::string_view message)> LuaUIWaitingShowDialogFunction{this, "OnShowWaitingDialog"};
};

// The same, if there is a kernel.
struct LuaUIWaitingController {
  static void ShowUIWaiting(const WaitingConditionModel& model);
  static void HideUIWaiting();
  static void ShowWaitingTimeOutDialog(const WaitingConditionModel& model);
};

// The scripts' frame tick.
class LuaUpdaterProxy final : public LuaProxy, public ILuaProxyFrameUpdater {
 public:
  // Both arguments are numbers, so swapping them would compile: with a delta of 0.016 and a clock
  // of 120, the scripts would step 120 in one frame.
  void Update() override { LuaFrameUpdateFunction(Time::Delta(), Time::Real()); }

 private:
  std::string_view GetLuaName() const override { return "Common.LuaFrameUpdater"; }

  Function<void(float deltaTime, double realTime)> LuaFrameUpdateFunction{this, "LuaFrameUpdate"};
};

class LuaLanguageManagerProxy final : public LuaProxy {
 public:
  Function<uint32_t()> GetLanguage{this, "GetCurrentLanguageID"};

 private:
  std::string_view GetLuaName() const override { return "Manager.LanguageManager"; }
};

// The update screen's texts and waiting indicator.
class LuaCDNUpdateStaterProxy final : public LuaProxy {
 public:
  Function<void()> StartUpdateOnEvent{this, "StartUpdateOnEvent"};
  Function<void()> EndUpdateOnEvent{this, "EndUpdateOnEvent"};
  // Comes back by value, so the caller owns the text and may keep it.
  Function<std::string(int languageTableID, std::string_view languageKeyName)> GetLanguage{
      this, "GetLanguageValueByName"};
  // Separate from LuaUIWaitingProxy's overlay: another module and other functions, so hiding one
  // does not hide the other.
  Function<void()> CDNShowUIWaiting{this, "CDNShowUIWaiting"};
  Function<void()> CDNHideUIWaiting{this, "CDNHideUIWaiting"};

 private:
  std::string_view GetLuaName() const override { return "UI.CDN.CDNUpdateStaterProxy"; }
};

// Hands the UI root and its camera to the scripts.
class UIInitializerProxy final : public LuaProxy {
 public:
  Function<void(const AnyRef& uiRoot, const AnyRef& uiCamera)> InitializerAwake{this, "UIInitializerAwake"};
  Function<void(const AnyRef& uiRoot, const AnyRef& uiCamera)> InitializerStart{this, "UIInitializerStart"};

 private:
  std::string_view GetLuaName() const override { return "UI.LuaUIInitializer"; }
};

}  // namespace qx
