#pragma once

#include <map>
#include <mutex>

#include "engine/assets/asset_loader.h"
#include "engine/assets/bundle.h"
#include "engine/assets/catalogue_index.h"

namespace qx {

// What one load may read. The main thread fixes it, so that a reload cannot change it under a loading thread.
struct ContentView {
  std::shared_ptr<const CatalogueIndex> index;
  TextMap<std::shared_ptr<Bundle>> bundles;
};

// Makes assets from files, on any thread, and remembers those that are still alive so that each exists once.
class AssetStore {
 public:
  static AssetStore& Instance();

  // `reference` is a path with an optional "#part". Throws an error that names the file.
  Ref<Asset> Load(const ContentView& content, const std::string& reference, const TypeInfo& type,
                  int depth = 0);

 private:
  struct Known {
    std::weak_ptr<Asset> asset;
    // It is out of date once any of these has been replaced.
    std::vector<std::pair<std::string, std::weak_ptr<Bundle>>> sources;
  };
  using Key = std::pair<std::string, AssetLoader>;

  Ref<Asset> Recall(const ContentView& content, const Key& key);

  std::mutex mutex_;
  std::map<Key, Known> known_;
};

}  // namespace qx
