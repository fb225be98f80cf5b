#include "engine/base/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/base/error.h"

namespace qx {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

void Check(int result, const char* what) {
  if (result != 1) throw Error("{} failed", what);
}

Key PrivateKey(ByteView bytes) {
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes.data(), bytes.size()), EVP_PKEY_free);
  if (!key) throw Error("a private key has {} bytes", kSigningKeySize);
  return key;
}

}  // namespace

Digest::Digest(Kind kind)
    : context_(EVP_MD_CTX_new(), [](void* context) { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context)); }) {
  const EVP_MD* algorithm = kind == Kind::Md5 ? EVP_md5() : EVP_sha256();
  Check(EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(context_.get()), algorithm, nullptr), "starting a digest");
}

Digest& Digest::Add(ByteView bytes) {
  Check(EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(context_.get()), bytes.data(), bytes.size()), "a digest");
  return *this;
}

Digest& Digest::AddFile(const std::filesystem::path& file) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rbe"), std::fclose);
  if (!stream) throw Error("cannot read {}: {}", file.string(), std::strerror(errno));
  std::array<uint8_t, 64 * 1024> piece;
  for (size_t read; (read = std::fread(piece.data(), 1, piece.size(), stream.get())) > 0;)
    Add({piece.data(), read});
  if (std::ferror(stream.get())) throw Error("cannot read {}: {}", file.string(), std::strerror(errno));
  return *this;
}

Bytes Digest::Finish() {
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned size = 0;
  Check(EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context_.get()), digest.data(), &size), "a digest");
  digest.resize(size);
  return digest;
}

Bytes SecureRandomBytes(size_t count) {
  Bytes bytes(count);
  Check(RAND_bytes(bytes.data(), static_cast<int>(count)), "gathering random bytes");
  return bytes;
}

std::string NewGuid() {
  Bytes bytes = SecureRandomBytes(16);
  bytes[6] = (bytes[6] & 0x0F) | 0x40;  // Version 4, random.
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  std::string text = ToHex(bytes);
  for (const size_t at : {20, 16, 12, 8}) text.insert(at, 1, '-');
  return text;
}

Bytes PublicKeyOf(ByteView private_key) {
  Bytes key(kSigningKeySize);
  size_t size = key.size();
  Check(EVP_PKEY_get_raw_public_key(PrivateKey(private_key).get(), key.data(), &size),
        "deriving a public key");
  return key;
}

Bytes Sign(ByteView private_key, ByteView message) {
  const Key key = PrivateKey(private_key);
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  Bytes signature(kSignatureSize);
  size_t size = signature.size();
  Check(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()), "signing");
  Check(EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()), "signing");
  return signature;
}

bool IsValidSignature(ByteView public_key, ByteView message, ByteView signature) {
  if (public_key.size() != kSigningKeySize) return false;
  const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()),
                EVP_PKEY_free);
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  return key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                          message.size()) == 1;
}

}  // namespace qx
