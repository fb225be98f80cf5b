// The doors through which the CDN speaks: its texts, its packages and the signed files inside them.
#include "engine/assets/bundle.h"
#include "engine/assets/catalogue_index.h"
#include "engine/assets/signing.h"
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

// Whether the input is one of the files that the publisher signed: the sample's catalogue as it was packed.
bool IsPublished(ByteView input) {
  static const Bytes& catalogue = *new Bytes(ReadFile(Device::ContentFolder() / CatalogueIndex::kFileName));
  return std::ranges::equal(input, catalogue);
}

}  // namespace

void Bundles(ByteView input) {
  EnterClient();
  // No bundle was signed under this name.
  if (!Refused([&] { Bundle::FromDownload("fuzz.bundle", Bytes(input.begin(), input.end())); }))
    throw std::logic_error("a bundle that the publisher did not sign was opened");
  if (!Refused([&] { VerifiedContent(CatalogueIndex::kFileName, input, PublisherKey()); }) &&
      !IsPublished(input))
    throw std::logic_error("a catalogue that the publisher did not sign was accepted");
}

}  // namespace qx::fuzz
