#pragma once

#include <atomic>
#include <functional>

#include "engine/base/callback.h"
#include "engine/base/files.h"
#include "resources/cdn/formats/cdn_url_data.h"
#include "resources/cdn/formats/manifests.h"

namespace qx {

// The installed manifests of one resource type, by what they are to the present update.
struct CDNLocalManifestManager {
  std::vector<ResManifest> RequireLocalVersion, PrepareLocalVersion, OtherLocalVersion;
};

// What the stages of one resource type's update hand on to each other. One stage has it at a time, except
// that the download and the unzip worker each have their own packages. Once a manifest is in here it stays in
// place, so rows and packages point at each other.
struct CDNRun {
  // The first installed row of the same patch and hash; null if there is none.
  CDNResManifestModel* FindLocalRow(const CDNResManifestModel& row) const;
  bool ShouldStop() const;

  CDNServerUrlData url;
  E_CDNUpdateType updateType = E_CDNUpdateType::RequireDownlaodRes;
  std::vector<CDNPatchVersionNum> patches;             // Those that this run installs.
  std::vector<CDNPatchVersionNum> required, prepared;  // The profile's lists.

  std::vector<ResManifest> server;
  CDNLocalManifestManager local;
  std::map<CDNPatchVersionNum, TextMap<CDNResManifestModel*>> mMergeLocalResManifest;
  Path package_manifest;                        // The built-in content's manifest, if the game names one.
  std::optional<PackageList> DownloadQuque;     // None if no package concerns this update.
  std::vector<CDNResVersionNum> UpdateVersion;  // Those whose local manifests were written.

  std::atomic<bool> is_abandoned = false;
};

// Runs `work` on a pool thread, and then `then` on the main thread. An exception becomes the error `Unknown`.
// Tasks never overlap, so a new update's first one waits until an abandoned update's last one has stopped.
// `keep` is held until then.
void RunStageTask(std::shared_ptr<CDNRun> run, std::function<CDNError(CDNRun&)> work,
                  Callback<void(const CDNError&)> then, std::shared_ptr<void> keep = nullptr);

// Lists of packages with their room, kept from one update for the next. From any thread.
PackageList TakePackageList();
void KeepPackageList(PackageList list);
// The same for a path.
Path TakePath();
void KeepPath(Path path);

// Marks the server's rows that are installed and intact `Ignore`, and the installed rows that nobody lists
// any more `Del`.
struct CDNResCheck {
  static void ResCheck(CDNRun& run);
};

// Makes the download queue, without what is built in, already extracted or already downloaded.
struct CDNResUpdateReady {
  static void EnterUpdateReady(CDNRun& run, const Path& packageManifest);
};

// Writes the local manifests, and deletes what no version in use needs.
struct CDNResOptimize {
  static CDNError EnterResOptimize(CDNRun& run);
};

}  // namespace qx
