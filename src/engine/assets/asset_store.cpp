/*
 * Finds the bundle that holds a referenced file, has the matching loader make the asset, and
 * remembers it without keeping it alive. Files that a loader refers to come back through Load by
 * way of BundledFile, one level deeper each time.
 */
#include "engine/assets/asset_store.h"

namespace qx {
namespace {

// Only files that refer to each other in a circle nest deeper.
constexpr int kMaxDepth = 24;

class BundledFile final : public AssetFile {
 public:
  BundledFile(const ContentView& content, Bundle& bundle, int depth)
      : content_(content), bundle_(bundle), depth_(depth) {}

  Bytes Read() override { return bundle_.Read(path); }

  AnyRef ResolveAsset(const std::string& reference, const TypeInfo& type) override {
    return AnyRef::To(AssetStore::Instance().Load(content_, reference, type, depth_ + 1).Untyped());
  }

 private:
  const ContentView& content_;
  Bundle& bundle_;
  int depth_;
};

}  // namespace

AssetStore& AssetStore::Instance() {
  static AssetStore& store = *new AssetStore;
  return store;
}

// A remembered asset counts only while this content has the very bundles it was recorded with; a
// replaced or missing one means loading anew.
Ref<Asset> AssetStore::Recall(const ContentView& content, const Key& key) {
  const Known* known = FindValue(known_, key);
  if (!known) return {};
  for (const auto& [name, bundle] : known->sources) {
    const auto* present = FindValue(content.bundles, name);
    if (!present || *present != bundle.lock()) return {};
  }
  return known->asset.lock();
}

Ref<Asset> AssetStore::Load(const ContentView& content, const std::string& reference, const TypeInfo& type,
                            int depth) {
  const std::string path = reference.substr(0, reference.find('#'));
  const CatalogueIndex::Entry* entry = FindValue(content.index->files, path);
  const auto* bundle = entry ? FindValue(content.bundles, entry->bundle) : nullptr;
  if (!bundle) throw Error("there is no file \"{}\"", path);
  // A circle would never end by itself, as an asset is remembered only after its loader returns.
  if (depth > kMaxDepth) throw Error("\"{}\" refers to itself", path);
  const Key key(reference, FindAssetLoader(path, type));
  if (!key.second) throw Error("\"{}\" cannot be loaded as {}", path, type.name);

  std::unique_lock lock(mutex_);
  Ref<Asset> asset = Recall(content, key);
  if (!asset) {
    // The loader may call Load again for other files, which takes this same mutex, so it must run
    // unlocked.
    lock.unlock();
    BundledFile file(content, **bundle, depth);
    file.path = path;
    // "Models/Hero.glb#Body" gives "Body". Without a "#" the start is held to the reference's
    // length, which gives an empty part where substr would otherwise throw.
    file.part = reference.substr(std::min(path.size() + 1, reference.size()));
    file.wanted = &type;
    Ref<Asset> made;
    try {
      made = key.second(file);
    } catch (const std::exception& error) {
      throw Error("{}: {}", reference, error.what());
    }
    if (made->source_path_.empty()) made->source_path_ = reference;
    if (made->name_.empty())
      made->name_ = file.part.empty() ? WithoutExtension(path.substr(path.rfind('/') + 1)) : file.part;

    // Another thread may have been quicker, and then its asset is the one.
    lock.lock();
    if (!(asset = Recall(content, key))) {
      Known& known = known_[key] = {(asset = made).Untyped(), {{entry->bundle, *bundle}}};
      // The bundles that this one needs are recorded too, so a change in one of them also makes
      // Recall refuse the asset.
      if (const auto* needs = FindValue(content.index->needs, entry->bundle)) {
        for (const std::string& name : *needs) known.sources.emplace_back(name, content.bundles.at(name));
      }
    }
  }
  // Recalled assets are checked as well, since the key holds the loader and not the wanted type.
  if (!AnyRef::To(asset.Get()).type->IsA(type)) throw Error("\"{}\" is no {}", reference, type.name);
  return asset;
}

}  // namespace qx
