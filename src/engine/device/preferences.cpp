/*
 * Keeps small values in a map that is read from a JSON file on first use and written back whole.
 * Getters and setters reach the map through TheValues, which does the loading. The changed flag
 * gathers edits until Save, and Reload drops map and flag together, unsaved edits included.
 */
#include "engine/device/preferences.h"

#include <map>

#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/device/device.h"

namespace qx {
namespace {

using Values = std::map<std::string, Json, std::less<>>;

// No map means that the file has not been read yet, whereas an empty map has been loaded and holds
// nothing.
std::optional<Values> values;
bool changed = false;

Path File() { return Device::DataFolder() / "preferences.json"; }

Values& TheValues() {
  if (values) return *values;
  // Made before reading, so that a damaged file leaves an empty, usable map and is not parsed
  // again at each access.
  values.emplace();
  if (!FileExists(File())) return *values;
  try {
    const Json stored = Json::Parse(ReadTextFile(File()));
    values->insert(stored.Members().begin(), stored.Members().end());
  } catch (const Error& error) {
    // Set aside, so that the next save does not destroy what a person might still mend.
    std::error_code ignored;
    std::filesystem::rename(File(), File() += ".damaged", ignored);
    Log::Error("the preferences are damaged and start afresh: {}", error.what());
  }
  return *values;
}

const Json& Get(std::string_view key) {
  // Static, because the function returns a reference to it.
  static const Json kNone;
  const auto found = TheValues().find(key);
  return found == TheValues().end() ? kNone : found->second;
}

void Set(std::string_view key, Json value) {
  TheValues()[std::string(key)] = std::move(value);
  changed = true;
}

}  // namespace

bool Preferences::Has(std::string_view key) { return TheValues().contains(key); }

int Preferences::GetInt(std::string_view key, int fallback) {
  return Get(key).IsInteger() ? static_cast<int>(Get(key).AsInt64()) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) {
  return Get(key).IsNumber() && !Get(key).IsInteger() ? Get(key).AsFloat() : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  return Get(key).IsString() ? Get(key).AsString() : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, value); }
// The |= keeps the mark of an earlier unsaved edit when this key is absent.
void Preferences::Delete(std::string_view key) { changed |= TheValues().erase(std::string(key)) > 0; }

void Preferences::DeleteAll() {
  TheValues().clear();
  changed = true;
}

void Preferences::Save() {
  if (!std::exchange(changed, false)) return;
  // The map exists here, since changed becomes true only after TheValues has made it.
  Guarded([] { WriteFile(File(), Json(Json::Object(values->begin(), values->end())).Dump(1)); });
}

void Preferences::Reload() {
  values.reset();
  changed = false;
}

}  // namespace qx
