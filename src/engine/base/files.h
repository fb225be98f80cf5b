#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/bytes.h"

// Whole-file helpers. Each throws an Error that names the file and the reason.
namespace qx {

using Path = std::filesystem::path;

Bytes ReadFile(const Path& path);
std::string ReadTextFile(const Path& path);

// Creates the folder, writes beside the file and renames, so a kill leaves either the old content or the new.
void WriteFile(const Path& path, ByteView bytes);
void WriteFile(const Path& path, std::string_view text);
void AppendToFile(const Path& path, std::string_view text);

// False for folders, and for whatever cannot be examined.
bool FileExists(const Path& path);
// The files below `folder`, relative to it with "/" between the parts, sorted. None if there is no such
// folder.
std::vector<std::string> ListFiles(const Path& folder);
// `folder`/`name` for a name from outside. Throws if the name is absolute or leads out of the folder.
Path PathInside(const Path& folder, std::string_view name);

}  // namespace qx
