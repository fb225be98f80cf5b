#pragma once

#include "engine/base/callback.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "interaction/click_monitor.h"

namespace qx {

class OrdinalResourceLoader;

// A piece of food on a bonfire. A tap on it tells the scripts which slot it belongs to.
class BonfireItem : public Component, public ObjectOnClickInterface {
 public:
  void Init(uint64_t bonfireObjID, int index);
  void PlayRipeParticle(const std::string& ripeParticleName);
  // Parks what is pooled below it, before it goes.
  void RecyleParticle();
  void EnableClickMonitor();
  void DisableClickMonitor();
  void OnClick() override;
  void OnDestroy() override { DisableClickMonitor(); }

  uint64_t mBonfireObjID = 0;  // The bonfire unit's dig guid.
  int mCurrentIndex = 0;       // Its slot's number.
};

// One cooking slot of a bonfire's model. It shows the food of one order on its food points, raw until the
// server's time passes the order's ripe time and cooked from then on.
class BonfireNodePoint : public Component {
 public:
  static constexpr const char* kFoodPoint = "FoodPoint";

  void AddBonfireItem(uint64_t bonfireObjID, std::vector<int> displayNum, std::string modelPath,
                      std::string ripeModelPath, const std::string& createOrderParticleName,
                      std::string ripeParticleName, Callback<void()> action, const Vector3& rotationParam,
                      const Vector3& posOffParam, float scaleParam, double ripeTime,
                      Handle<OrdinalResourceLoader> resourceLoader);
  void RemoveBonfireItem();
  Handle<BonfireItem> GetBonfireItem() const;
  // Ripe strictly after the ripe time; at that very time it already shows the cooked model.
  bool BonfireNodeIsRipe() const;
  // Where a cooked order is shown: its first food point, unless it has only one.
  Handle<SceneObject> GetRipeOrderTrans() const;
  void EnableClickMonitor();
  void DisableClickMonitor();
  void InitParentObjList();
  // The number after the first "_" of a food point's name, or -1.
  static int GetNameIndex(std::string_view name);

  void Update() override;
  void OnDestroy() override;

  int mCurrentIndex = 1;  // Authored: the slot's number, from 1.
  std::vector<Handle<BonfireItem>> mBonfireItemList;
  uint64_t mBonfireObjID = 0;
  std::string mModelPath, mRipeModelpath, mRipeParticleName;
  double mRipeTime = 0;  // Server time.
  std::vector<int> mDisplayList;
  Vector3 mRotationParam, mPosOffParam;
  float mScaleParam = 1;
  std::string mCurrentModelPath;
  Handle<OrdinalResourceLoader> mResourceLoader;  // The unit's.
  bool mCurrentIsLoading = false;
  std::vector<Handle<SceneObject>> mParentObjList;  // Food points by number.
  Callback<void()> OnOrderRipeChangedCallBack;

 private:
  void Load(bool first);
  void PlacePieces(SceneObject& model, bool first);
  void DestroyPieces();

  int load_generation_ = 0;  // Tells a load's completion whether it is still wanted.
};

}  // namespace qx
