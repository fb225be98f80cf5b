#include "tests/fuzz/client.h"

#include <chrono>

#if defined(__SANITIZE_ADDRESS__)
#define QX_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_LEAK_CHECKED 1
#endif
#endif
#ifdef QX_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include "app/subsystems.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/catalogue.h"
#include "engine/device/device.h"
#include "engine/scene/frame_loop.h"
#include "tests/support/folders.h"

namespace qx::fuzz {
namespace {

struct Client {
  Client() {
    Device::Set("data", folder.Get() / "data");
    Device::Set("content", BuildFolder() / "sample/content");
    std::filesystem::create_directories(Device::DataFolder());
    RegisterSubsystems();
    const std::shared_ptr<Operation> opening = Catalogue::InitializeAsync();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!opening->IsDone() && std::chrono::steady_clock::now() < deadline) FrameLoop::Step(0.02);
    if (!opening->Succeeded()) throw Error("the sample's content does not open: {}", opening->ErrorText());
  }
  TemporaryFolder folder;
};

// What the content has under this name, held for good: the sample's content is loaded once, and an input
// that refers to it is timed by its own work.
Ref<Asset> Content(const std::string& reference, const TypeInfo& type) {
  static auto& held = *new std::map<std::pair<std::string, const TypeInfo*>, Ref<Asset>>;
  Ref<Asset>& asset = held[{reference, &type}];
  if (!asset) asset = Catalogue::Require(reference, type);
  return asset;
}

class InputFile : public AssetFile {
 public:
  InputFile(ByteView input, std::string ending, const TypeInfo& type) : input_(input) {
    path = "Fuzz/input" + ending;
    wanted = &type;
  }

  Bytes Read() override { return Bytes(input_.begin(), input_.end()); }

  AnyRef ResolveAsset(const std::string& reference, const TypeInfo& type) override {
    const std::string_view own = std::string_view(reference).substr(0, reference.find('#'));
    if (own != path) return AnyRef::To(Content(reference, type).Untyped());
    InputFile inner(input_, path.substr(path.find('.')), type);
    if (const size_t mark = reference.find('#'); mark != std::string::npos)
      inner.part = reference.substr(mark + 1);
    const AssetLoader loader = FindAssetLoader(inner.path, type);
    if (!loader) throw Error("no loader makes a {} of {}", type.name, inner.path);
    return AnyRef::To(loader(inner).Untyped());
  }

 private:
  ByteView input_;
};

}  // namespace

void EnterClient() { [[maybe_unused]] static const Client& client = *new Client; }

Path ScratchFolder() {
  EnterClient();
  const Path folder = Device::DataFolder() / "scratch";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WarmUp(const char* door, void (*enter)(ByteView input)) {
  enter({});
  for (const Path& folder :
       {SourceFolder() / "tests/fuzz/corpus" / door, BuildFolder() / "fuzz/seeds" / door}) {
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& file : std::filesystem::directory_iterator(folder)) enter(ReadFile(file.path()));
  }
}

bool Refused(const std::function<void()>& read) {
  try {
    read();
    return false;
  } catch (const Error&) {
    return true;
  }
}

void OutOfLeakSight(const std::function<void()>& work) {
#ifdef QX_LEAK_CHECKED
  __lsan_disable();
  try {
    work();
  } catch (...) {
    __lsan_enable();
    throw;
  }
  __lsan_enable();
#else
  work();
#endif
}

Ref<Asset> LoadInput(ByteView input, std::string ending, const TypeInfo& type) {
  EnterClient();
  InputFile file(input, std::move(ending), type);
  const AssetLoader loader = FindAssetLoader(file.path, type);
  if (!loader) throw std::logic_error("no loader for " + file.path);
  return loader(file);
}

}  // namespace qx::fuzz
