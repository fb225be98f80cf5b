/*
 * Reads, writes, deletes and hashes files, and converts text between UTF-8 in memory and the
 * encoding on disk. Much of the file work runs through Guarded or GuardedOr, which get the work
 * and a function that logs an exception. SaveByteToFile has no such guard, so a failed write
 * reaches its caller.
 */
#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "engine/base/crypto.h"
#include "engine/base/text.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kLittleEndianMark = "\xFF\xFE",
                           kBigEndianMark = "\xFE\xFF";

void ToGameLog(const std::exception& error) { LogSubsystem::LogError("{}", error.what()); }
void ToEngineLog(const std::exception& error) { Log::Error("{}", error.what()); }

std::string Decode(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
  const bool big_endian = bytes.starts_with(kBigEndianMark);
  // Text without a mark is taken to be UTF-8 already.
  if (!big_endian && !bytes.starts_with(kLittleEndianMark)) return std::string(bytes);
  std::u16string units;
  // Starts behind the two-byte mark. An odd last byte is dropped.
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    // The flag serves as an index of 0 or 1 that finds the low byte. After a big-endian mark, 00
    // 41 takes 41 as the low byte and 00 as the high one, which gives 0x0041.
    units += static_cast<char16_t>(AsBytes(bytes)[i + big_endian] | AsBytes(bytes)[i + !big_endian] << 8);
  }
  return ToUtf8(units);
}

std::string Encode(std::string_view text, GameUtil::Encoding encoding) {
  if (encoding == GameUtil::Encoding::Utf8) return std::string(text);
  std::string bytes;
  for (const char16_t unit : ToUtf16(text)) {
    if (encoding == GameUtil::Encoding::Ascii) {
      // This works on UTF-16 units, so a character made of a surrogate pair becomes two question
      // marks.
      bytes += unit < 0x80 ? static_cast<char>(unit) : '?';
    } else {
      // Low byte first: 0x20AC is written as AC 20.
      bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
    }
  }
  return bytes;
}

// Holds the CRC-32 remainder of each byte value, worked out at compile time, so that GetChecksum
// needs one lookup per byte instead of eight shifts.
constexpr auto kCrcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t byte = 0; byte < table.size(); ++byte) {
    uint32_t crc = byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (crc & 1 ? 0xEDB88320u : 0);
    table[byte] = crc;
  }
  return table;
}();

}  // namespace

std::string GameUtil::GetStringFromFile(const Path& path) {
  return GuardedOr(
      std::string(), [&] { return FileExists(path) ? Decode(ReadTextFile(path)) : ""; }, ToGameLog);
}

void GameUtil::SaveStringToFile(const Path& path, std::string_view content, bool append) {
  Guarded([&] { append ? AppendToFile(path, content) : WriteFile(path, content); }, ToGameLog);
}

void GameUtil::SaveByteToFile(const Path& path, std::string_view content, Encoding encoding, bool with_mark) {
  WriteFile(path, std::string(with_mark ? kUtf8Mark : "") + Encode(content, encoding));
}

bool GameUtil::FolderExist(const Path& path) {
  return GuardedOr(
      false, [&] { return fs::is_directory(path); }, ToEngineLog);
}

void GameUtil::DeleteFile(const Path& path) {
  Guarded(
      [&] {
        if (FileExists(path)) fs::remove(path);
      },
      ToGameLog);
}

void GameUtil::DeleteDirectory(const Path& path) {
  Guarded(
      [&] {
        // Without this test remove_all would also delete a plain file at that path.
        if (fs::is_directory(path)) fs::remove_all(path);
      },
      ToGameLog);
}

void GameUtil::CheckFolder(const Path& path) {
  Guarded(
      [&] {
        // Creates the folders above the last part of the path: "a/b/c.txt" makes a/b. A bare file
        // name has no parent and needs nothing.
        if (path.has_parent_path()) fs::create_directories(path.parent_path());
      },
      ToEngineLog);
}

std::string GameUtil::GetMd5Hash(const Path& path) {
  return GuardedOr(
      std::string(),
      [&] {
        // Quotes are stripped from the path first. The file's digest then goes through the
        // overload for bytes, which hashes it again, so the text is the MD5 of an MD5 and differs
        // from the plain MD5 of the file.
        return GetMd5Hash(Digest(Digest::Kind::Md5).AddFile(ReplaceAll(path.native(), "\"", "")).Finish());
      },
      ToEngineLog);
}

std::string GameUtil::GetMd5Hash(ByteView data) { return ToUpper(ToHex(Md5(data))); }

uint32_t GameUtil::Checksum::GetChecksum(ByteView bytes, uint32_t crc) {
  // Nothing is inverted at the start or end, so the result for one block can be passed in as crc
  // for the next.
  for (const uint8_t byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace qx
