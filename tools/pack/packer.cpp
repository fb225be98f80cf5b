/*
 * Packs folders of loose files into one signed zip per bundle, plus a signed catalogue of where
 * each file is and which other bundles each bundle needs. Gather merges the source folders, and
 * Index gives every path its address and bundle. Pack then writes the bundles in parallel, and
 * each task returns the bundles that its JSON files refer to. Only when all tasks have succeeded
 * does it work out the full needs, remove leftover bundles and write the catalogue, so a failed
 * bundle leaves the earlier catalogue in place.
 */
#include "tools/pack/packer.h"

#include <sys/stat.h>

#include <future>
#include <set>

#include "engine/assets/catalogue_index.h"
#include "engine/assets/signing.h"
#include "engine/base/crypto.h"
#include "engine/base/error.h"
#include "engine/base/json.h"
#include "engine/base/text.h"
#include "engine/base/zip.h"

namespace qx {
namespace {

constexpr std::string_view kBundleEnding = ".bundle";

// The game asks for an asset under its path and a suffix for its kind. Other files, scenes and scripts among
// them, have none.
constexpr std::pair<std::string_view, std::string_view> kSuffixes[] = {
    {".template.json", "_template"},
    {".clip.json", "_template"},
    {".glb", "_template"},
    {".gltf", "_template"},
    {".png", "_tex"},
    {".sprite.json", "_tex"},
    {".material.json", "_mat"},
    {".asset.json", "_asset"},
    {".asset.bytes", "_asset"},
    {".controller.json", "_con"},
    {".wav", "_ogg"},
    {".glsl", "_shader"},
    {".ttf", "_font"},
    {".ttc", "_font"},
};

struct SourceFile {
  Path location;
  bool is_script;
};
using Files = std::map<std::string, SourceFile>;
using Needs = std::map<std::string, std::set<std::string>>;

// Content goes in before scripts, and a later folder replaces what an earlier one had under the
// same path, script flag included.
Files Gather(const PackSources& sources) {
  Files files;
  for (const bool is_script : {false, true}) {
    for (const Path& folder : is_script ? sources.scripts : sources.content) {
      if (!std::filesystem::is_directory(folder)) throw Error("there is no folder {}", folder.string());
      for (const std::string& path : ListFiles(folder)) files[path] = {folder / path, is_script};
    }
  }
  return files;
}

CatalogueIndex Index(const Files& files) {
  CatalogueIndex index;
  std::map<std::string, std::string> taken;
  for (const auto& [path, file] : files) {
    // "UI/Icon.png" goes to ui.bundle and "readme.txt" to common.bundle. Lower case makes the
    // folders UI and ui share one bundle.
    const std::string folder = file.is_script        ? "scripts"
                               : Contains(path, "/") ? path.substr(0, path.find('/'))
                                                     : "common";
    CatalogueIndex::Entry& entry =
        index.files[path] = {AddressOf(path), ToLower(folder).append(kBundleEnding)};
    if (path.ends_with(".lua")) entry.labels = {"Lua"};
    // The key is the address plus the extension. So a.glb and a.gltf may share the address
    // "a_template", while Icon.png and icon.png both give "icon_tex.png" and are refused.
    const auto [first, is_new] =
        taken.emplace(entry.address + path.substr(WithoutExtension(path).size()), path);
    if (!is_new) throw Error("{} and {} have the same address", first->second, path);
  }
  return index;
}

// Any text in a JSON file that is the path of another file counts as a reference to it.
void FindReferences(const Json& json, const CatalogueIndex& index, std::set<std::string>& bundles) {
  if (json.IsString()) {
    const std::string_view text = json.AsString();
    // A part from "#" on is ignored; without one, substr takes the whole text. The lookup is by
    // path, not by address, and text that matches no file is passed over.
    if (const auto* entry = FindValue(index.files, text.substr(0, text.find('#'))))
      bundles.insert(entry->bundle);
  } else if (json.IsArray()) {
    for (const Json& item : json.Items()) FindReferences(item, index, bundles);
  } else if (json.IsObject()) {
    for (const auto& [key, member] : json.Members()) FindReferences(member, index, bundles);
  }
}

// Gives the bundles that its files refer to directly.
std::set<std::string> WriteBundle(const std::string& name, const Files& files, const CatalogueIndex& index,
                                  ByteView key, const Path& output) {
  std::set<std::string> needs;
  std::vector<ZipInput> entries;
  for (const auto& [path, entry] : index.files) {
    if (entry.bundle != name) continue;
    // PNG data is compressed by its own format, so it is stored as it is.
    entries.push_back({path, ReadFile(files.at(path).location), !path.ends_with(".png")});
    try {
      if (path.ends_with(".json")) FindReferences(Json::Parse(AsText(entries.back().content)), index, needs);
    } catch (const Error& error) {
      throw Error("{}: {}", path, error.what());
    }
  }
  WriteFile(output / name, SignedFile(name, MakeZip(entries), key));
  return needs;
}

// Follows needs of needs. Going on only from newly inserted names ends cycles. The lookup with
// at() finds every name, since needs hold only bundles from the index and each of those has its
// entry in `direct`.
void Reach(const Needs& direct, const std::string& from, std::set<std::string>& reached) {
  for (const std::string& next : direct.at(from)) {
    if (reached.insert(next).second) Reach(direct, next, reached);
  }
}

}  // namespace

std::string AddressOf(std::string_view path) {
  // "medias/UI/My Icon.png" becomes "medias/ui/my icon", then "medias/ui/myicon", "ui/myicon" and
  // at last "ui/myicon_tex".
  std::string address = ToLower(WithoutExtension(path));
  std::erase(address, ' ');
  if (address.starts_with("medias/")) address.erase(0, address.find('/') + 1);
  // No ending in the table is the end of another, so at most one suffix is added. A plain ".json"
  // entry would give "x.clip.json" two. The comparison is with the path as given, so "A.PNG" gets
  // none.
  for (const auto& [ending, suffix] : kSuffixes) {
    if (path.ends_with(ending)) address += suffix;
  }
  return address;
}

void Pack(const PackSources& sources, ByteView private_key, const Path& output) {
  const Files files = Gather(sources);
  CatalogueIndex index = Index(files);

  // The tasks read `files` and `index` by reference, so neither may change until every result is
  // fetched. If get() throws, the destructors of the other futures wait for their tasks, while
  // both objects still exist because they were declared earlier.
  std::map<std::string, std::future<std::set<std::string>>> writing;
  for (const auto& [path, entry] : index.files) {
    if (writing.contains(entry.bundle)) continue;
    writing[entry.bundle] = std::async(std::launch::async, [&, name = entry.bundle] {
      return WriteBundle(name, files, index, private_key, output);
    });
  }
  Needs direct;
  for (auto& [name, needs] : writing) direct[name] = needs.get();
  for (const auto& [name, unused] : direct) {
    std::set<std::string> reached;
    Reach(direct, name, reached);
    // A bundle reaches itself through references among its own files or through a cycle.
    reached.erase(name);
    index.needs[name].assign(reached.begin(), reached.end());
  }

  for (const std::string& old : ListFiles(output)) {
    if (old.ends_with(kBundleEnding) && !direct.contains(old)) std::filesystem::remove(output / old);
  }
  WriteFile(output / kPublisherKeyFile, ToHex(PublicKeyOf(private_key)));
  WriteFile(output / CatalogueIndex::kFileName,
            SignedFile(CatalogueIndex::kFileName, AsBytes(index.ToText()), private_key));
}

Bytes LoadOrCreateKey(const Path& file) {
  if (!FileExists(file)) {
    // For a bare file name parent_path() would be empty; the absolute path always gives a folder
    // to create.
    std::filesystem::create_directories(std::filesystem::absolute(file).parent_path());
    const mode_t usual = umask(0077);  // Only its owner may read it.
    WriteFile(file, ToHex(SecureRandomBytes(kSigningKeySize)));
    umask(usual);
  }
  return FromHex(Trim(ReadTextFile(file)));
}

}  // namespace qx
