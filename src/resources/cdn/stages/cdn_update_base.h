#pragma once

#include "resources/cdn/stages/cdn_run.h"

namespace qx {

class CDNResDownload;
class CDNSvrManifestManager;

struct CDNUpdateResult {
  CDNError error;
  E_CDNResType type = E_CDNResType::Unknown;
  std::vector<CDNResVersionNum> versions;  // Those whose local manifests were written.
  bool isRestart = false;
  bool isHaveUpdate = false;  // It went through the download stage.
};

// Updates one resource type, whose profile has been fetched: manifests, check, download list, download and
// unzip, clean-up. It serves once, and destroying it abandons the run.
class CDNUpdateBase : public std::enable_shared_from_this<CDNUpdateBase> {
 public:
  // The result is the callee's: the list of versions goes on with it.
  using EndCallback = Callback<void(CDNUpdateResult)>;

  explicit CDNUpdateBase(EndCallback onEnd);
  ~CDNUpdateBase();

  // The versions that are needed now.
  void StartUpdate(E_CDNResType resType);
  // Versions that the profile announces ahead of their use.
  void StartUpdate(E_CDNResType resType, std::span<const CDNResVersionNum> prepareVersions);

 private:
  // The step that comes next, made in the block pool, since every update makes these anew.
  Callback<void(const CDNError&)> Then(void (CDNUpdateBase::*step)(const CDNError&));
  void LoadProfile(E_CDNResType resType);
  void FetchManifests();
  // Each takes the outcome of the step before it.
  void EnterCheckRes(const CDNError& error);
  void EnterUpdateReady(const CDNError& error);
  void EnterDownload(const CDNError& error);
  void EnterFailCheck(const CDNError& error);
  void EnterOptimizeRes();
  void EndUpdate(const CDNError& error);

  EndCallback UpdateEndCallback;
  std::shared_ptr<CDNRun> run_ = MakePooled<CDNRun>();
  std::unique_ptr<CDNSvrManifestManager> manifests_;
  std::unique_ptr<CDNResDownload> download_;
  bool have_update_ = false;
};

}  // namespace qx
