#include "engine/assets/scene_loading.h"

#include <malloc.h>

#include <deque>

#include "engine/assets/template.h"
#include "engine/base/thread_pool.h"

namespace qx {
namespace {

// The share of a load's progress that reading and decoding stand for.
constexpr float kReadingShare = 0.9f;
// Keeps a file whose last step is tiny from being rounded up to read.
constexpr float kAlmostRead = 0.99f;

struct Pending {
  std::shared_ptr<SceneLoad> load;
  std::shared_ptr<AssetOperation> file;
  std::string address;
  LoadSceneMode mode;
};

auto& pending = *new std::deque<Pending>;

Scene& Enter(const SceneAsset& source, LoadSceneMode mode) {
  Scene& scene = Scenes::Open(source.Name(), mode);
  // Copied as one tree, so that references between top objects lead into the scene, and woken together.
  SceneObject& copy = source.Root().Clone(scene.Holder(), [](SceneObject& root) { root.SetActive(false); });
  scene.Adopt(copy);
  Scenes::Loaded().FireGuarded(scene, mode);
  return scene;
}

}  // namespace

std::shared_ptr<SceneLoad> SceneLoading::LoadAsync(std::string_view address, LoadSceneMode mode) {
  pending.push_back({std::make_shared<SceneLoad>(), Catalogue::LoadAsync(address, TypeOf<SceneAsset>()),
                     std::string(address), mode});
  return pending.back().load;
}

Scene& SceneLoading::Load(std::string_view address, LoadSceneMode mode) {
  return Enter(*Catalogue::Require<SceneAsset>(address), mode);
}

Scene& SceneLoading::LoadBuiltIn(std::string_view path, LoadSceneMode mode) {
  const auto file = Catalogue::LoadBuiltInSync(path, TypeOf<SceneAsset>());
  if (!file->Succeeded()) throw Error("{}", file->ErrorText());
  return Enter(*file->Result<SceneAsset>(), mode);
}

std::shared_ptr<Operation> SceneLoading::ReleaseUnusedAssets() {
  auto operation = std::make_shared<Operation>();
  MainThread::Post(
      [operation] { ThreadPool::Run([] { malloc_trim(0); }, [operation] { operation->Finish(); }); });
  return operation;
}

void SceneLoading::Update() {
  if (pending.empty()) return;
  if (const Pending& next = pending.front(); !next.file->IsDone()) {
    next.load->progress_ = kReadingShare * std::min(next.file->Progress(), kAlmostRead);
    return;
  }
  // Reading and entering get a frame each, so that a loading screen shows the step between them.
  if (std::exchange(pending.front().load->progress_, kReadingShare) < kReadingShare) return;

  const auto [load, file, address, mode] = std::move(pending.front());
  pending.pop_front();
  if (!file->Succeeded()) return load->Finish(file->ErrorText());
  Catalogue::Release(address);
  // Whoever asked for it has given it up.
  if (load->IsDone()) return;
  const bool entered = Guarded([&] { load->scene_ = Enter(*file->Result<SceneAsset>(), mode); });
  load->Finish(entered ? "" : "the scene's objects could not be made");
}

void SceneLoading::Shutdown() { pending.clear(); }

}  // namespace qx
