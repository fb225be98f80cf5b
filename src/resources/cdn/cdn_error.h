/*
 * Defines the updater's error codes and the small value that carries one of them, with an optional
 * message, back to the caller. Success is a code too, so callers test Failed() and not the number.
 */
#pragma once

#include <string>

namespace qx {

// The player sees these numbers in the update's dialogs.
enum class E_CDNErrorLogCode {
  // Success is not zero: a zeroed code would count as a failure, hence the explicit default in
  // CDNError.
  None = 100100,
  DiskNotEnough = 100101,
  MobileNetwork = 100102,
  NetworkFail = 100103,
  CDNVersionCodeError = 100104,
  ForceVersionCodeError = 100105,
  ProfileVersionCodeError = 100106,
  SvrMinVersionError = 100107,
  SvrMaxVersionError = 100108,
  ServerSettingError = 100109,
  SvrManifestResParseError = 100110,
  SvrManifesZipParseError = 100111,
  DownloadFail = 100112,
  DownloadZipCheckFail = 100113,
  SaveManifestFail = 100114,
  NullPointer = 100115,
  WebRequestError = 100116,
  DecompressFail = 100117,
  VersionError = 100118,
  RequestManifestError = 100119,
  DecompressByteFail = 100120,
  // The values jump here and again before 100207, so they cannot be derived from the order.
  LoadLocalManifestError = 100200,
  DesDecryptFileError = 100201,
  GetResMD5Error = 100202,
  DelRes = 100203,
  DelResDirectory = 100204,
  ParesBundleError = 100207,
  Unknown = 100208,
};

struct CDNErrorDescription {
  E_CDNErrorLogCode code;
  std::string_view name, report_text;
};
CDNErrorDescription Describe(E_CDNErrorLogCode code);

// How the updater's operations report failure. One that is given a message logs it at once.
struct CDNError {
  CDNError() = default;
  explicit CDNError(E_CDNErrorLogCode code) : Error(code) {}
  CDNError(E_CDNErrorLogCode code, std::string message);

  bool Failed() const { return Error != E_CDNErrorLogCode::None; }
  // Gives the number alone, such as "100112" for DownloadFail.
  std::string ToString() const { return std::to_string(static_cast<int>(Error)); }

  E_CDNErrorLogCode Error = E_CDNErrorLogCode::None;
  std::string Message;
};

}  // namespace qx
