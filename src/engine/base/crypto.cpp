/*
 * Wraps OpenSSL's digests, Ed25519 signatures, AES in ECB mode and random bytes, and works out
 * CRC-32 and Base64 by itself. A digest takes its input piece by piece through Add and AddFile,
 * and Finish closes it. Library calls that should succeed go through Check, which throws, while a
 * signature, cipher text or Base64 text that does not hold up is answered with false or an empty
 * optional. Keys and contexts sit in owning pointers, so a throw between two steps still frees
 * them.
 */
#include "engine/base/crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "engine/base/error.h"

namespace qx {
namespace {

using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using Context = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

// OpenSSL returns 1 for success, and either 0 or a negative number for failure, so a test for zero
// alone would miss some.
void Check(int result, const char* what) {
  if (result != 1) throw Error("{} failed", what);
}

Key PrivateKey(ByteView bytes) {
  Key key(EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, bytes.data(), bytes.size()), EVP_PKEY_free);
  // The library gives null for a raw key of the wrong length, hence a message that names the right
  // one.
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
  // A read of zero bytes ends the loop both at the end of the file and on an error; only this
  // tells them apart, and without it a partly read file would get a digest.
  if (std::ferror(stream.get())) throw Error("cannot read {}: {}", file.string(), std::strerror(errno));
  return *this;
}

Bytes Digest::Finish() {
  // Room for the largest digest there is, cut down afterwards to the 16 bytes of MD5 or the 32 of
  // SHA-256. The context is used up by this, so nothing can be added later.
  Bytes digest(EVP_MAX_MD_SIZE);
  unsigned size = 0;
  Check(EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(context_.get()), digest.data(), &size), "a digest");
  digest.resize(size);
  return digest;
}

uint32_t Crc32(ByteView bytes) {
  // Built at compile time: each entry is what eight single-bit steps, lowest bit first, make of
  // that byte, so the loop below takes a whole byte per step.
  static constexpr auto kTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t byte = 0; byte < 256; ++byte) {
      uint32_t crc = byte;
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320u : 0);
      table[byte] = crc;
    }
    return table;
  }();
  uint32_t crc = ~0u;
  for (const uint8_t byte : bytes) crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  // The register starts as all ones and is inverted at the end, so empty input gives 0.
  return ~crc;
}

Bytes SecureRandomBytes(size_t count) {
  Bytes bytes(count);
  Check(RAND_bytes(bytes.data(), static_cast<int>(count)), "gathering random bytes");
  return bytes;
}

std::string NewGuid() {
  Bytes bytes = SecureRandomBytes(16);
  bytes[6] = (bytes[6] & 0x0F) | 0x40;  // Version 4, random.
  // Keeps the low six bits and sets the top two to binary 10, so the fourth group of the text
  // starts with 8, 9, a or b.
  bytes[8] = (bytes[8] & 0x3F) | 0x80;
  std::string text = ToHex(bytes);
  // From the back, so that each dash leaves the positions still to come unmoved. The 32 digits
  // become 36 characters.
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
  // No digest is named because Ed25519 does its own hashing; it also takes the message in one
  // call, not in pieces.
  Check(EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()), "signing");
  Check(EVP_DigestSign(context.get(), signature.data(), &size, message.data(), message.size()), "signing");
  return signature;
}

bool IsValidSignature(ByteView public_key, ByteView message, ByteView signature) {
  if (public_key.size() != kSigningKeySize) return false;
  const Key key(EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, public_key.data(), public_key.size()),
                EVP_PKEY_free);
  const Context context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // A malformed key or signature counts as invalid and does not throw. The comparison with 1
  // matters, since a negative error code would otherwise read as true.
  return key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
         EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(),
                          message.size()) == 1;
}

namespace {

const EVP_CIPHER* AesEcb(ByteView key) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      throw Error("an AES key has 16, 24 or 32 bytes, not {}", key.size());
  }
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<Bytes> RunAes(ByteView key, ByteView input, bool encrypt) {
  const EVP_CIPHER* cipher = AesEcb(key);
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  Check(EVP_CipherInit_ex(context.get(), cipher, nullptr, key.data(), nullptr, encrypt ? 1 : 0),
        "starting AES");
  // Padding adds 1 to 16 bytes, so 16 bytes of plain text become 32, and one block more than the
  // input is enough.
  Bytes output(input.size() + 16);
  int written = 0, last = 0;
  if (EVP_CipherUpdate(context.get(), output.data(), &written, input.data(),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(context.get(), output.data() + written, &last) != 1) {
    // When decrypting, a failure here usually means that the padding came out wrong, as it does
    // with another key, so the caller gets an empty result instead of an exception.
    if (encrypt) throw Error("AES failed");
    return std::nullopt;
  }
  output.resize(static_cast<size_t>(written + last));
  return output;
}

constexpr char kBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

Bytes AesEcbEncrypt(ByteView key, ByteView plain) { return *RunAes(key, plain, true); }

std::optional<Bytes> AesEcbDecrypt(ByteView key, ByteView cipher) {
  // Padded cipher text is at least one block long and made of whole blocks.
  if (cipher.empty() || cipher.size() % 16 != 0) {
    AesEcb(key);  // A bad key is still an error.
    return std::nullopt;
  }
  return RunAes(key, cipher, false);
}

std::string Base64Encode(ByteView bytes) {
  std::string text;
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (count > 1) group |= uint32_t{bytes[i + 1]} << 8;
    if (count > 2) group |= bytes[i + 2];
    // `count` bytes fill `count` + 1 digits, and the rest is padding: the single byte 0x4D gives
    // the digits 19 and 16, hence "TQ==".
    for (size_t digit = 0; digit < 4; ++digit)
      text += digit <= count ? kBase64Digits[(group >> (18 - 6 * digit)) & 63] : '=';
  }
  return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  Bytes bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Padding counts only in the last group, and a third '=' only if the fourth is one too.
    // Anywhere else '=' has no value and the text is refused.
    const size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=' && text[i + 3] == '=') : 0;
    uint32_t group = 0;
    for (size_t digit = 0; digit < 4; ++digit) {
      // Padded places count as zero, so a group always has 24 bits and its bytes sit at the same
      // shifts; "TQ==" gives back 0x4D alone.
      const int value = digit >= 4 - padding ? 0 : Base64Value(text[i + digit]);
      if (value < 0) return std::nullopt;
      group = group << 6 | static_cast<uint32_t>(value);
    }
    bytes.push_back(static_cast<uint8_t>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<uint8_t>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<uint8_t>(group));
  }
  return bytes;
}

}  // namespace qx
