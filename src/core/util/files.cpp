#include "core/game_util.h"
#include "core/log_subsystem.h"
#include "engine/base/crypto.h"
#include "engine/base/text.h"

namespace qx {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF", kLittleEndianMark = "\xFF\xFE",
                           kBigEndianMark = "\xFE\xFF";

void ToGameLog(const char* message) { LogSubsystem::LogError("{}", message); }
void ToEngineLog(const char* message) { Log::Error("{}", message); }

template <class Work>
auto Attempt(void (*report)(const char*), Work work) {
  try {
    return work();
  } catch (const std::exception& error) {
    report(error.what());
    return decltype(work())();
  }
}

std::string Decode(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Mark)) return std::string(bytes.substr(kUtf8Mark.size()));
  const bool big_endian = bytes.starts_with(kBigEndianMark);
  if (!big_endian && !bytes.starts_with(kLittleEndianMark)) return std::string(bytes);
  std::u16string units;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    units += static_cast<char16_t>(AsBytes(bytes)[i + big_endian] | AsBytes(bytes)[i + !big_endian] << 8);
  }
  return ToUtf8(units);
}

std::string Encode(std::string_view text, GameUtil::Encoding encoding) {
  if (encoding == GameUtil::Encoding::Utf8) return std::string(text);
  std::string bytes;
  for (const char16_t unit : ToUtf16(text)) {
    if (encoding == GameUtil::Encoding::Ascii) {
      bytes += unit < 0x80 ? static_cast<char>(unit) : '?';
    } else {
      bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
    }
  }
  return bytes;
}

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
  return Attempt(ToGameLog, [&] { return FileExists(path) ? Decode(ReadTextFile(path)) : ""; });
}

void GameUtil::SaveStringToFile(const Path& path, std::string_view content, bool append) {
  Attempt(ToGameLog, [&] { append ? AppendToFile(path, content) : WriteFile(path, content); });
}

void GameUtil::SaveByteToFile(const Path& path, std::string_view content, Encoding encoding, bool with_mark) {
  WriteFile(path, std::string(with_mark ? kUtf8Mark : "") + Encode(content, encoding));
}

bool GameUtil::FolderExist(const Path& path) {
  return Attempt(ToEngineLog, [&] { return fs::is_directory(path); });
}

void GameUtil::DeleteFile(const Path& path) {
  Attempt(ToGameLog, [&] { return FileExists(path) && fs::remove(path); });
}

void GameUtil::DeleteDirectory(const Path& path) {
  Attempt(ToGameLog, [&] { return fs::is_directory(path) && fs::remove_all(path) > 0; });
}

void GameUtil::CheckFolder(const Path& path) {
  Attempt(ToEngineLog, [&] { return path.has_parent_path() && fs::create_directories(path.parent_path()); });
}

std::string GameUtil::GetMd5Hash(const Path& path) {
  return Attempt(ToEngineLog, [&] { return GetMd5Hash(ReadFile(ReplaceAll(path.native(), "\"", ""))); });
}

std::string GameUtil::GetMd5Hash(ByteView data) { return ToUpper(ToHex(Md5(data))); }

uint32_t GameUtil::Checksum::GetChecksum(ByteView bytes, uint32_t crc) {
  for (const uint8_t byte : bytes) crc = kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace qx
