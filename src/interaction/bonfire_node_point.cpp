/*
 * Runs one cooking slot: it loads the raw or cooked model, puts a copy on each food point that the
 * order names, and exchanges the copies when the server's time reaches the ripe time.
 * AddBonfireItem stores the order and starts the first load, PlacePieces fills the slot when the
 * model arrives, and Update starts the second load. The loads are asynchronous, so a generation
 * number decides whether an arriving model is still wanted. Each copy carries a BonfireItem, which
 * registers for clicks and reports them to the scripts with the slot's number.
 */
#include "interaction/bonfire_node_point.h"

#include <charconv>

#include "audio_fx/particle_player.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/base/log.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "net/server_time.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/resource_manager.h"
#include "script/lua_kernel.h"
#include "script/proxies/unit_proxies.h"
#include "units/kinds/unit_component.h"

namespace qx {
namespace {

double ServerNow() { return ServerTimeManager::Instance().GetServerTime(); }

// An empty name means that the order has no such effect, so it is passed over without an error.
void PlayAttached(const std::string& name, Handle<SceneObject> attach) {
  if (name.empty()) return;
  const auto parameter = ParticleProcessorParameter::Take(ParticleType::NormalParticle);
  parameter->FillByAttachObj(name, 0, attach, kZero);
  ParticlePlayer::Play(parameter);
}

}  // namespace

QX_TYPE(BonfireItem, Component) {}
// Only the slot's number is declared as a field, since it is authored with the model. The rest is
// filled in by AddBonfireItem at run time.
QX_TYPE(BonfireNodePoint, Component) { type.Field("mCurrentIndex", &BonfireNodePoint::mCurrentIndex); }

void BonfireItem::Init(uint64_t bonfireObjID, int index) {
  mBonfireObjID = bonfireObjID;
  mCurrentIndex = index;
}

void BonfireItem::PlayRipeParticle(const std::string& ripeParticleName) {
  PlayAttached(ripeParticleName, &Object());
}

void BonfireItem::RecyleParticle() { SceneObjectHelper::CheckRecyclable(&Object()); }

void BonfireItem::EnableClickMonitor() { ObjectOnClickMonitor::AddClieckMonitor(this); }

void BonfireItem::DisableClickMonitor() { ObjectOnClickMonitor::RemoveClieckMonitor(this); }

void BonfireItem::OnClick() {
  // Without the scripts' event proxy the tap is dropped. The slot number travels as a list of one,
  // so slot 3 arrives as {3}.
  if (const auto events = LuaKernel::GetProxy<LuaUnitEventProxy>()) {
    events->ArenaOnClick(mBonfireObjID, static_cast<int>(WorldUnitComponentType::Bonfire),
                         std::vector<int>{mCurrentIndex});
  }
}

// "FoodPoint_3_a" gives 3, as only the part between the first and second "_" counts. "FoodPoint"
// has no "_" and gives -1, while "FoodPoint_x" has a part that is not wholly a number and gives 0,
// which sorts before 1.
int BonfireNodePoint::GetNameIndex(std::string_view name) {
  if (name.empty()) {
    LogSubsystem::LogError("GetNameIndex name is null or Empty");
    return -1;
  }
  const size_t first = name.find('_');
  if (first == std::string_view::npos) {
    LogSubsystem::LogError("GetNameIndex paramArr is null or Length < 2");
    return -1;
  }
  std::string_view part = name.substr(first + 1);
  part = part.substr(0, part.find('_'));
  int number = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), number);
  return error == std::errc() && end == part.data() + part.size() ? number : 0;
}

void BonfireNodePoint::InitParentObjList() {
  mParentObjList.clear();
  // Inactive objects are included, so a hidden food point still keeps its place in the list.
  // Returning true keeps the walk going.
  Object().Walk(Inactive::Include, [&](SceneObject& object) {
    if (object.Name().find(kFoodPoint) != std::string::npos) mParentObjList.emplace_back(&object);
    return true;
  });
  // Adjacent pairs are exchanged, so that a pair with an unnumbered point stays where it is.
  for (size_t pass = 0; pass < mParentObjList.size(); ++pass) {
    // As many passes as there are points are enough to sort them: 3, 1, 2 becomes 1, 3, 2 and then
    // 1, 2, 3 within the first pass. Equal numbers are not exchanged and keep the order of the
    // walk.
    for (size_t i = 0; i + 1 < mParentObjList.size(); ++i) {
      const int a = GetNameIndex(mParentObjList[i]->Name()), b = GetNameIndex(mParentObjList[i + 1]->Name());
      if (a < 0 || b < 0) {
        LogSubsystem::LogError("index < 0");
        continue;
      }
      if (a > b) std::swap(mParentObjList[i], mParentObjList[i + 1]);
    }
  }
}

void BonfireNodePoint::AddBonfireItem(uint64_t bonfireObjID, std::vector<int> displayNum,
                                      std::string modelPath, std::string ripeModelPath,
                                      const std::string& createOrderParticleName,
                                      std::string ripeParticleName, Callback<void()> action,
                                      const Vector3& rotationParam, const Vector3& posOffParam,
                                      float scaleParam, double ripeTime,
                                      Handle<OrdinalResourceLoader> resourceLoader) {
  // The food points must be listed before the load starts, because PlacePieces looks them up by
  // position and does not list them again on a first load.
  InitParentObjList();
  OnOrderRipeChangedCallBack = std::move(action);
  mDisplayList = std::move(displayNum);
  mRotationParam = rotationParam;
  mPosOffParam = posOffParam;
  mScaleParam = scaleParam;
  mBonfireObjID = bonfireObjID;
  mModelPath = std::move(modelPath);
  mRipeModelpath = std::move(ripeModelPath);
  mRipeParticleName = std::move(ripeParticleName);
  mRipeTime = ripeTime;
  mResourceLoader = resourceLoader;
  // An order that is already ripe when it is added starts with the cooked model and skips the
  // creation effect. With a ripe time of 100, a server time of 99 shows it raw and 100 shows it
  // cooked.
  if (mRipeTime > ServerNow()) {
    mCurrentModelPath = mModelPath;
    PlayAttached(createOrderParticleName, &Object());
  } else {
    mCurrentModelPath = mRipeModelpath;
  }
  Load(true);
}

void BonfireNodePoint::Load(bool first) {
  // Set before the request, so that Update starts no second load meanwhile, and so that a
  // completion running inside the call can still clear it.
  mCurrentIsLoading = true;
  if (!mResourceLoader) return;
  // Each load takes a new number, which makes any earlier one that is still on its way outdated.
  const int generation = ++load_generation_;
  const std::string path = mCurrentModelPath;
  mResourceLoader->LoadResource<SceneObject>(
      path, [slot = Handle(this), generation, first](const std::string& loaded_path, const AnyRef& object) {
        const Handle<SceneObject> model = object.As<SceneObject>();
        // The slot may be gone, emptied or filled anew by now. The model was still handed out for
        // this request, so it goes back to the resource manager instead of being dropped.
        if (!slot || slot->load_generation_ != generation) {
          if (model) ResourceManager::CollectResourceInstance(model);
          return;
        }
        if (!model) {
          // The slot stays marked as loading, and swaps nothing until it is filled again.
          if (first) return Log::Error("AddBonfireItem obj is null path:{}", loaded_path);
          return LogSubsystem::LogError("AddBonfireItem obj is null path:{0}", loaded_path);
        }
        slot->PlacePieces(*model, first);
        // The slot keeps only clones, so the loaded instance can be given back as soon as they are
        // made.
        ResourceManager::CollectResourceInstance(model);
      });
}

void BonfireNodePoint::PlacePieces(SceneObject& model, bool first) {
  // On a swap the old pieces stay in place until the new model is here, so the slot does not stand
  // empty during the load.
  if (!first) {
    DestroyPieces();
    InitParentObjList();
  }
  const bool cooked = mCurrentModelPath == mRipeModelpath;
  // Display numbers count from 1, so number 2 is the second entry in the sorted list, whatever its
  // name says. A number outside the list is skipped and the others are still placed. It is logged
  // on the first load only, not again on the swap.
  for (const int number : mDisplayList) {
    if (number < 1 || number > static_cast<int>(mParentObjList.size()) || !mParentObjList[number - 1]) {
      if (first) LogSubsystem::LogError("AddBonfireItem mParentObjList is null or index > Count");
      continue;
    }
    SceneObject& piece = model.Clone(mParentObjList[number - 1]);
    piece.SetActive(true);
    piece.SetLocalPosition(mPosOffParam);
    piece.SetLocalScale(Vector3(mScaleParam));
    piece.SetLocalEulerAngles(mRotationParam);
    BonfireItem& item = piece.GetOrAddComponent<BonfireItem>();
    item.Init(mBonfireObjID, mCurrentIndex);
    if (cooked) item.PlayRipeParticle(mRipeParticleName);
    item.EnableClickMonitor();
    mBonfireItemList.emplace_back(&item);
  }
  mCurrentIsLoading = false;
}

void BonfireNodePoint::DestroyPieces() {
  for (const Handle<BonfireItem>& item : mBonfireItemList) {
    if (!item) continue;
    // The piece leaves the click monitor and parks its pooled effects first, as both steps need
    // the object that is destroyed next.
    item->DisableClickMonitor();
    item->RecyleParticle();
    item->Object().Destroy();
  }
  mBonfireItemList.clear();
}

void BonfireNodePoint::RemoveBonfireItem() {
  DestroyPieces();
  // A load still on its way is not wanted any more.
  ++load_generation_;
  mCurrentIsLoading = false;
}

Handle<BonfireItem> BonfireNodePoint::GetBonfireItem() const {
  return mBonfireItemList.empty() ? nullptr : mBonfireItemList.front();
}

// A slot that was never filled has a ripe time of 0 and so counts as ripe once the server's time
// is above 0. Callers therefore also ask GetBonfireItem whether there is any food.
bool BonfireNodePoint::BonfireNodeIsRipe() const { return mRipeTime < ServerNow(); }

Handle<SceneObject> BonfireNodePoint::GetRipeOrderTrans() const {
  return mParentObjList.size() >= 2 && mParentObjList.front() ? mParentObjList.front() : Handle(&Object());
}

void BonfireNodePoint::EnableClickMonitor() {
  for (const auto& item : mBonfireItemList) {
    if (item) item->EnableClickMonitor();
  }
}

void BonfireNodePoint::DisableClickMonitor() {
  for (const auto& item : mBonfireItemList) {
    if (item) item->DisableClickMonitor();
  }
}

void BonfireNodePoint::Update() {
  // An empty slot has nothing to swap, and one that is loading must finish first.
  if (mBonfireItemList.empty() || mCurrentIsLoading) return;
  const std::string& wanted = mRipeTime > ServerNow() ? mModelPath : mRipeModelpath;
  if (wanted == mCurrentModelPath) return;
  // Told when the time is reached, before the cooked model has loaded. The path set on the next
  // line keeps it from being called again each frame.
  if (OnOrderRipeChangedCallBack) OnOrderRipeChangedCallBack();
  mCurrentModelPath = wanted;
  Load(false);
}

void BonfireNodePoint::OnDestroy() { SceneObjectHelper::CheckRecyclable(&Object()); }

}  // namespace qx
