#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/bytes.h"

namespace qx {

// A digest of bytes that arrive in pieces.
class Digest {
 public:
  enum class Kind { Md5, Sha256 };

  explicit Digest(Kind kind);
  Digest& Add(ByteView bytes);
  // A file's bytes, read in pieces so that a large one need not fit in memory. Throws, naming the file, if it
  // cannot be read.
  Digest& AddFile(const std::filesystem::path& file);
  Bytes Finish();

 private:
  std::unique_ptr<void, void (*)(void*)> context_;
};

inline Bytes Md5(ByteView bytes) { return Digest(Digest::Kind::Md5).Add(bytes).Finish(); }
inline Bytes Sha256(ByteView bytes) { return Digest(Digest::Kind::Sha256).Add(bytes).Finish(); }
// The CRC-32 of zip archives and PNG images.
uint32_t Crc32(ByteView bytes);

Bytes SecureRandomBytes(size_t count);
// A random 128-bit identifier: lower-case hexadecimal in groups of 8-4-4-4-12.
std::string NewGuid();

// Ed25519. Both keys have 32 bytes, and any 32 random bytes are a private key.
constexpr size_t kSigningKeySize = 32, kSignatureSize = 64;
Bytes PublicKeyOf(ByteView private_key);
Bytes Sign(ByteView private_key, ByteView message);
bool IsValidSignature(ByteView public_key, ByteView message, ByteView signature);

// AES in ECB mode with PKCS#7 padding. The key has 16, 24 or 32 bytes; any other size throws. Deciphering
// gives nothing for bytes that are not a whole number of blocks or whose padding is wrong.
Bytes AesEcbEncrypt(ByteView key, ByteView plain);
std::optional<Bytes> AesEcbDecrypt(ByteView key, ByteView cipher);

// Standard Base64, with "+", "/" and "=" padding, and no line breaks. Decoding gives nothing for any other
// text.
std::string Base64Encode(ByteView bytes);
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace qx
