#pragma once

#include <string>

#include "engine/device/bridge.h"

namespace qx {

// Facts about the installed app and the device, asked for anew each time.
class SDKInfoBase {
 public:
  virtual ~SDKInfoBase() = default;
  virtual std::string GetDeviceInfo() const = 0;
  virtual std::string GetPackageName() const = 0;
  virtual std::string GetGameVersion() const = 0;
  virtual std::string GetVersionCode() const = 0;
  virtual int GetMobileMCC() const { return 0; }
  virtual int GetMobileMNC() const { return 0; }
  virtual std::string GetCountry() const { return {}; }
};

class AndroidSDKInfo final : public SDKInfoBase {
 public:
  std::string GetDeviceInfo() const override { return SDKJavaClass().CallForText("GetDeviceInfo"); }
  std::string GetPackageName() const override { return SDKJavaClass().CallForText("GetPackageName"); }
  std::string GetGameVersion() const override { return SDKJavaClass().CallForText("GetGameVersion"); }
  std::string GetVersionCode() const override { return SDKJavaClass().CallForText("GetVersionCode"); }
  int GetMobileMCC() const override { return SDKJavaClass().CallForInt("GetMobileMCC"); }
  int GetMobileMNC() const override { return SDKJavaClass().CallForInt("GetMobileMNC"); }
  std::string GetCountry() const override { return SDKJavaClass().CallForText("GetCountry"); }

 private:
  static BridgeObject SDKJavaClass() { return BridgeClass::Find("com.Common.SDKInfo"); }
};

// For the other platforms. Only the Android one is in use.
class IOSSDKInfo : public SDKInfoBase {
 public:
  std::string GetDeviceInfo() const override { return {}; }
  std::string GetPackageName() const override { return {}; }
  std::string GetGameVersion() const override { return {}; }
  std::string GetVersionCode() const override { return {}; }
};

class PCSDKInfo final : public IOSSDKInfo {
 public:
  std::string GetDeviceInfo() const override { return "8888.88888.8888"; }
  std::string GetPackageName() const override { return "local"; }
};

// What the launcher request tells of the device.
struct SDKInfoManager {
  static const SDKInfoBase& SDKInfo();

  static std::string GetPackageName() { return SDKInfo().GetPackageName(); }
  static std::string GetVersion() { return SDKInfo().GetGameVersion(); }
  static std::string GetVersionCode() { return SDKInfo().GetVersionCode(); }
  static int GetMobileMCC() { return SDKInfo().GetMobileMCC(); }
  static int GetMobileMNC() { return SDKInfo().GetMobileMNC(); }
  static std::string GetCountry() { return SDKInfo().GetCountry(); }
  static std::string GetSystemLanguage();
  // The data SDK's device id.
  static std::string GetDeviceInfo();
  static std::string GetDeviceOS();
  // The two mobile codes inside a fresh identifier, each raised by the value of its last byte. Empty if both
  // are 0.
  static std::string GetMCCCode();
};

}  // namespace qx
