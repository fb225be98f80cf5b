// The doors through which the CDN speaks: its texts, its packages and the signed files inside them.
#include <map>

#include "engine/assets/bundle.h"
#include "engine/assets/catalogue_index.h"
#include "engine/assets/signing.h"
#include "engine/base/ordered_map.h"
#include "engine/device/device.h"
#include "resources/cdn/formats/cdn_helper.h"
#include "tests/fuzz/client.h"
#include "tests/fuzz/doors.h"

namespace qx::fuzz {

void Manifests(ByteView input) {
  const Path file = ScratchFolder() / "manifest";
  WriteFile(file, input);
  const std::string_view text = AsText(input);
  CDNError error;
  CDNHelper::ParseProfile(text, error);
  CDNResVersionNum(text, error);
  CDNPatchVersionNum(text, error);
  CDNHelper::LoadSvrForceManifestList(text, error);
  CDNHelper::LoadCDNSvrResManifestList(file, error);
  CDNHelper::LoadPackageResManifest(file);
  CDNHelper::DesDecryptFile(file, ManifestInfoOp::Ignore);
}

void Archives(ByteView input) {
  const Path folder = ScratchFolder() / "package";
  CDNZipHelper::Decompress(input, folder);
  // Nothing may lie outside the folder that the package was unpacked into.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.parent_path())) {
    const Path path = entry.path();
    if (path != folder && !path.string().starts_with(folder.string() + "/"))
      throw std::logic_error("the package wrote " + path.string());
  }
}

namespace {

// The files that the publisher signed, by name: the sample's bundles and catalogue as they were packed.
const std::map<std::string, Bytes>& Published() {
  static const auto& files = *[] {
    auto* made = new std::map<std::string, Bytes>;
    for (const auto& entry : std::filesystem::directory_iterator(Device::ContentFolder())) {
      const Path& path = entry.path();
      if (path.extension() == ".bundle" || path.filename() == CatalogueIndex::kFileName)
        (*made)[path.filename().string()] = ReadFile(path);
    }
    return made;
  }();
  return files;
}

bool IsPublished(const std::string& name, ByteView input) {
  const Bytes* file = FindValue(Published(), name);
  return file && std::ranges::equal(input, *file);
}

}  // namespace

void Bundles(ByteView input) {
  EnterClient();
  // Under its own name a bundle opens only as the publisher signed it, and under another name not at all.
  for (const auto& [name, file] : Published()) {
    if (name == CatalogueIndex::kFileName) continue;
    if (!Refused([&] { Bundle::FromDownload(name, Bytes(input.begin(), input.end())); }) &&
        !IsPublished(name, input))
      throw std::logic_error("a bundle that the publisher did not sign was opened as " + name);
  }
  if (!Refused([&] { Bundle::FromDownload("fuzz.bundle", Bytes(input.begin(), input.end())); }))
    throw std::logic_error("a bundle that the publisher did not sign was opened");
  if (!Refused([&] { VerifiedContent(CatalogueIndex::kFileName, input, PublisherKey()); }) &&
      !IsPublished(CatalogueIndex::kFileName, input))
    throw std::logic_error("a catalogue that the publisher did not sign was accepted");
}

}  // namespace qx::fuzz
