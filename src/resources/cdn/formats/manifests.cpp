/*
 * Answers questions about a manifest held in memory: its sizes, which files and packages are
 * essential, and where a package, patch block or row is. The lookups hand out pointers into the
 * manifest's own containers, so a result lasts only as long as its entry stays in place.
 */
#include "resources/cdn/formats/manifests.h"

#include "engine/base/text.h"

namespace qx {
namespace {

constexpr int kFirstOptionalPriority = 3;

}  // namespace

int64_t CDNResManifestModel::ResSizeValue() const { return ParseNumber<int64_t>(ResSize).value_or(0); }

// A priority below 3 is essential, so "2" is and "3" is not. Text that does not parse counts as 0
// and is therefore essential too.
bool CDNResManifestModel::IsEssential() const {
  return ParseNumber<int>(Priority).value_or(0) < kFirstOptionalPriority;
}

// One essential file makes the whole package essential. While IncludeRes is still empty, the
// answer is false.
bool CDNDownloadManifestModel::IsEssential() const {
  return std::ranges::any_of(IncludeRes, &CDNResManifestModel::IsEssential);
}

CDNDownloadManifestModel* ResManifest::GetFullResPackage(std::string_view zipName) {
  return mFullResData ? FindValue(mFullResData->mFullResZipList, zipName) : nullptr;
}

CDNDownloadManifestModel* ResManifest::GetVerResPackage(const CDNPatchVersionNum& patch,
                                                        std::string_view zipName) {
  for (VersionBlock& block : mVersionBlock) {
    if (block.PatchVersion != patch) continue;
    // A block of the right patch that lacks the package does not end the search, so a later block
    // of the same patch can still supply it.
    if (auto* package = FindValue(block.mVerResZipList, zipName)) return package;
  }
  return nullptr;
}

const VersionBlock* ResManifest::FindBlock(const CDNPatchVersionNum& patch) const {
  const auto found = std::ranges::find(mVersionBlock, patch, &VersionBlock::PatchVersion);
  return found == mVersionBlock.end() ? nullptr : &*found;
}

size_t ResManifest::RowCount() const {
  size_t count = 0;
  for (const VersionBlock& block : mVersionBlock) count += block.mResList.size();
  return count;
}

std::vector<CDNResManifestModel*> RowsOf(std::span<ResManifest> manifests) {
  std::vector<CDNResManifestModel*> rows;
  for (ResManifest& manifest : manifests) {
    for (VersionBlock& block : manifest.mVersionBlock) {
      for (auto& [hash, row] : block.mResList) rows.push_back(&row);
    }
  }
  return rows;
}

}  // namespace qx
