/*
 * Appends a signature and a mark to content, and takes them off again. Signing and checking both
 * build what is signed with Statement, so a change there makes files signed before it fail the
 * check. The returned content is a view into the caller's file and lasts no longer than that
 * file's bytes.
 */
#include "engine/assets/signing.h"

#include <atomic>

#include "engine/base/crypto.h"
#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/device/device.h"

namespace qx {
namespace {

constexpr std::string_view kMark = "QXSIGNED";
constexpr size_t kTrailerSize = kSignatureSize + kMark.size();

// With the name signed too, content signed as one file does not pass as another.
Bytes Statement(std::string_view name, ByteView content) {
  return ToBytes(fmt::format("{}\n{}", name, ToHex(Sha256(content))));
}

}  // namespace

Bytes SignedFile(std::string_view name, ByteView content, ByteView private_key) {
  Bytes file(content.begin(), content.end());
  const Bytes signature = Sign(private_key, Statement(name, content));
  file.insert(file.end(), signature.begin(), signature.end());
  file.insert(file.end(), kMark.begin(), kMark.end());
  return file;
}

ByteView TrustedContent(ByteView file) {
  if (file.size() < kTrailerSize || !AsText(file).ends_with(kMark))
    throw Error("the file is cut short or not signed");
  return file.first(file.size() - kTrailerSize);
}

ByteView VerifiedContent(std::string_view name, ByteView file, ByteView public_key) {
  const ByteView content = TrustedContent(file);
  // The signature starts right where the content ends and stops before the mark.
  if (!IsValidSignature(public_key, Statement(name, content), file.subspan(content.size(), kSignatureSize))) {
    throw Error("the signature is not the publisher's");
  }
  return content;
}

Bytes PublisherKey() {
  const Path file = Device::ContentFolder() / kPublisherKeyFile;
  const std::string built_in = FileExists(file) ? ReadTextFile(file) : "";
  const std::string key = Device::Setting("public_key", built_in);
  // Whoever starts the client may trust another publisher, but that should not pass unseen.
  static std::atomic<bool> told = false;
  // The flag is only touched when the keys differ, so the warning comes once in a run.
  if (key != built_in && !told.exchange(true))
    Log::Warning(
        "Content is trusted under the publisher key of the setting public_key, not the built-in one");
  return FromHex(Trim(key));
}

}  // namespace qx
