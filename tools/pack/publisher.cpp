/*
 * Turns a series of packed releases into two download trees of zip packages, in which each patch
 * holds only what changed. For each release Survey hashes the files, Publish divides them between
 * two Tree objects, and Tree::Add records what differs from before. WriteLatest then writes a
 * tree's state for the last release of each resource version, and the profiles follow when all of
 * that is done. Packages are also rebuilt from the folders of earlier releases, so those must
 * still hold what Survey read.
 */
#include "tools/pack/publisher.h"

#include "engine/assets/catalogue_index.h"
#include "engine/base/crypto.h"
#include "engine/base/error.h"
#include "engine/base/text.h"
#include "engine/base/zip.h"

namespace qx {
namespace {

constexpr const char* kPackageManifest = "aa/a/manifest";
constexpr const char* kBundleManifestName = "bundles.manifest";
constexpr int kFoldersPerPatch = 50;

using Version = std::array<int32_t, 4>;

Version ParseVersion(std::string_view text) {
  const std::vector<std::string_view> pieces = Split(text, '.');
  Version version{};
  for (size_t i = 0; i < version.size(); ++i) {
    // With any other count than four pieces the first pass gives -1 and throws before pieces[i] is
    // read. So "1.0.0" is refused, and so is a negative number.
    version[i] = pieces.size() == version.size() ? ParseNumber<int32_t>(pieces[i]).value_or(-1) : -1;
    if (version[i] < 0) throw Error("\"{}\" is no version of four numbers", text);
  }
  return version;
}

std::string PatchText(const Version& version) { return fmt::format("{}", fmt::join(version, ".")); }
std::string ResourceText(const Version& version) {
  return fmt::format("{}", fmt::join(std::span(version).first(3), "."));
}
std::string Md5Text(ByteView bytes) { return ToUpper(ToHex(Md5(bytes))); }
// Clearing the sign bit keeps the remainder that Pack uses as a folder name from being negative.
int32_t HashOf(std::string_view name) { return NameHash(name) & INT32_MAX; }

struct File {
  std::string name, md5;
  uint64_t size;
  int priority;  // The client checks a file of priority 1 by its MD5, and can do without one of 3.
  Path location;
  bool is_current = true;  // No later patch replaces or drops it.
};

// What one release changed.
struct Patch {
  Version version;
  int64_t force_until;
  std::vector<File> files;
};

struct Package {
  std::string name;
  uint64_t size, unpacked_size;
  std::vector<const File*> files;

  std::string Row() const { return fmt::format("{}|{}|{}\n", name, size, unpacked_size); }
};

std::vector<File> Survey(const Release& release, const PublishOptions& options) {
  std::vector<File> files;
  // Packages name their entries by hash alone, so two names with one hash would be
  // indistinguishable. The bundle manifest is listed from the start because WriteLatest packs it
  // along with the files found here.
  std::map<int32_t, std::string> names{{HashOf(kBundleManifestName), kBundleManifestName}};
  for (const std::string& name : ListFiles(release.packed)) {
    // This also passes over the package manifest that an earlier run may have written into the
    // first release's folder.
    if (!name.ends_with(".bundle") && name != CatalogueIndex::kFileName) continue;
    if (const auto [other, is_new] = names.emplace(HashOf(name), name); !is_new)
      throw Error("{} and {} have the same hash; rename one", other->second, name);
    const Bytes content = ReadFile(release.packed / name);
    const int priority = std::ranges::count(options.optional, name) ? 3 : 1;
    files.push_back({name, Md5Text(content), content.size(), priority, release.packed / name});
  }
  if (files.empty()) throw Error("there is no packed content in {}", release.packed.string());
  return files;
}

// One resource type's tree, which grows release by release.
class Tree {
 public:
  Tree(Path folder, uint64_t package_size) : folder_(std::move(folder)), package_size_(package_size) {}

  // Afterwards the current files of all patches together are exactly the new release. If the first
  // release has a and b, and the second has the same a but another b, then the first patch keeps a
  // as current and loses b, and the second patch holds only b.
  void Add(const Release& release, std::vector<File> files) {
    for (Patch& patch : patches_) {
      for (File& old : patch.files) {
        const auto is_same = [&](const File& file) { return file.name == old.name && file.md5 == old.md5; };
        // The flag is tested first so that an outdated file never claims a match. If a file
        // returns to older content, it therefore stays in `files` and is published again with the
        // new patch.
        old.is_current = old.is_current && std::erase_if(files, is_same) > 0;
      }
    }
    patches_.push_back({ParseVersion(release.version), release.force_until, std::move(files)});
  }

  // Publishes the latest patch, with all that it needs of the earlier ones.
  void WriteLatest() {
    // Needs at least one earlier call of Add.
    const Version& latest = patches_.back().version;
    const Path draft = FolderOf(latest) / kBundleManifestName;
    // Made before the manifest joins the patch's files, so it does not list itself.
    const std::string bundles = BundleManifest();
    WriteFile(draft, bundles);
    // As an ordinary file of the latest patch, the manifest travels inside its packages. It has to
    // be on disk by now, because Pack reads each file from its location.
    patches_.back().files.push_back(
        {kBundleManifestName, Md5Text(AsBytes(bundles)), bundles.size(), 1, draft});

    const std::string short_name = fmt::format("{}", fmt::join(latest, ""));
    WriteFile(FolderOf(latest) / short_name, MakeZip({{short_name, ToBytes(WritePackages())}}));
    WriteFile(FolderOf(latest) / (short_name + "_F"), ForceList());
    profile_ += PatchText(latest) + "\n";

    // The entry must go together with the draft, or the next WriteLatest would try to pack a file
    // that is no longer there.
    patches_.back().files.pop_back();
    std::filesystem::remove(draft);
  }

  void WriteProfile() const { WriteFile(folder_ / "profile.txt", profile_); }

 private:
  Path FolderOf(const Version& patch) const {
    return folder_ / ResourceText(patches_.back().version) / PatchText(patch);
  }

  // The pointers lead into patches_ and hold only until a patch or one of its files is added or
  // removed.
  static std::vector<const File*> FilesOf(const Patch& patch, bool only_current) {
    std::vector<const File*> files;
    for (const File& file : patch.files) {
      if (file.is_current || !only_current) files.push_back(&file);
    }
    return files;
  }

  // A patch with no current files still gets its version line and its "@".
  std::string BundleManifest() const {
    std::string text = PatchText(patches_.back().version) + "\n";
    for (const Patch& patch : patches_) {
      text += PatchText(patch.version) + "\n";
      for (const File* file : FilesOf(patch, true))
        text += fmt::format("{}|{}|{}\n", HashOf(file->name), file->name, file->priority);
      text += "@\n";
    }
    return text;
  }

  std::string ForceList() const {
    std::string text;
    for (const Patch& patch : patches_)
      text += fmt::format("{}|{:d}|{}\n", PatchText(patch.version), patch.force_until > 0, patch.force_until);
    return text;
  }

  // Bundles are compressed already, so packages only store them.
  std::vector<Package> Pack(const Version& patch, std::vector<const File*> files) const {
    // An optional file shares no package with an essential one, whose failure would be fatal.
    std::ranges::stable_sort(files, {}, &File::priority);
    std::vector<Package> packages;
    for (const File* file : files) {
      // The size is tested before a file is added, so a package may exceed the limit by its last
      // file. With a limit of 8 MiB, three files of 5 MiB give one package of 10 and one of 5.
      if (packages.empty() || packages.back().unpacked_size >= package_size_ ||
          packages.back().files.back()->priority != file->priority) {
        // Called without arguments, this sets both sizes to zero, which the sum below relies on.
        packages.emplace_back();
      }
      packages.back().files.push_back(file);
      packages.back().unpacked_size += file->size;
    }
    for (Package& package : packages) {
      std::vector<ZipInput> entries;
      for (const File* file : package.files) {
        const int32_t hash = HashOf(file->name);
        // Hash 107 gives the entry "07/107".
        entries.push_back(
            {fmt::format("{:02}/{}", hash % kFoldersPerPatch, hash), ReadFile(file->location), false});
      }
      const Bytes archive = MakeZip(entries);
      package.name = Md5Text(archive);
      package.size = archive.size();
      WriteFile(FolderOf(patch) / package.name, archive);
    }
    return packages;
  }

  // Gives the server manifest. A patch's own packages hold all that it changed. Where later patches have
  // replaced some of that, full packages of the rest spare a new player the difference.
  std::string WritePackages() const {
    const Version& latest = patches_.back().version;
    std::string text =
        fmt::format("{}|{}\n@Begin_Manifest\n", ResourceText(latest), HashOf(kBundleManifestName));
    std::string full_rows;
    for (const Patch& patch : patches_) {
      const std::vector<const File*> current = FilesOf(patch, true);
      // Never true of the latest patch, which holds at least the bundle manifest.
      if (current.empty()) continue;
      // Pointers serve as keys because both FilesOf calls give the addresses of the same File
      // objects. A file without a full package gets an empty text below.
      std::map<const File*, std::string> full_names;
      for (const Package& package :
           current.size() < patch.files.size() ? Pack(patch.version, current) : std::vector<Package>()) {
        full_rows += package.Row();
        for (const File* file : package.files) full_names[file] = "|" + package.name;
      }
      std::vector<std::string> sections;
      for (const Package& package : Pack(patch.version, FilesOf(patch, false))) {
        // A package keeps its row even when none of its files is current; only the rows of the
        // replaced files are left out.
        std::string& section = sections.emplace_back(package.Row() + "$\n");
        for (const File* file : package.files) {
          if (file->is_current)
            section += fmt::format("{}|{}|{}|{}|0{}\n", HashOf(file->name), file->md5, file->size,
                                   file->priority, full_names[file]);
        }
      }
      text += fmt::format("{}\n{}@\n", PatchText(patch.version), fmt::join(sections, "&\n"));
    }
    return full_rows.empty()
               ? text
               : fmt::format("{}@Begin_FullPackage\n{}\n{}", text, PatchText(latest), full_rows);
  }

  Path folder_;
  uint64_t package_size_;
  // In ascending order of version, as Publish checks; the last one is what WriteLatest publishes.
  std::vector<Patch> patches_;
  std::string profile_;
};

// Lists the MD5 of every file in the first release, before they are divided between the trees.
void WritePackageManifest(const Release& built_in, std::span<const File> files) {
  std::string text;
  for (const File& file : files) text += file.md5 + "\n";
  WriteFile(built_in.packed / kPackageManifest, text);
}

}  // namespace

void Publish(const PublishOptions& options, const Path& output) {
  const std::vector<Release>& releases = options.releases;
  if (releases.empty()) throw Error("there is no release to publish");
  Tree prepare(output / "prepare", options.package_size), game(output / "game", options.package_size);
  for (size_t i = 0; i < releases.size(); ++i) {
    const Version version = ParseVersion(releases[i].version);
    const std::optional next =
        i + 1 < releases.size() ? std::optional(ParseVersion(releases[i + 1].version)) : std::nullopt;
    if (next && *next <= version) throw Error("the releases are not in ascending order");

    const std::vector<File> files = Survey(releases[i], options);
    if (i == 0) WritePackageManifest(releases[i], files);
    std::vector<File> early, late;
    for (const File& file : files)
      (std::ranges::count(options.prepare, file.name) ? early : late).push_back(file);
    prepare.Add(releases[i], std::move(early));
    game.Add(releases[i], std::move(late));

    // Clients only ask for the last patch of a resource version.
    if (next && ResourceText(*next) == ResourceText(version)) continue;
    prepare.WriteLatest();
    game.WriteLatest();
  }
  prepare.WriteProfile();
  game.WriteProfile();
}

}  // namespace qx
