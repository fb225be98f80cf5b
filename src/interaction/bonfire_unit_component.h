#pragma once

#include "engine/base/callback.h"
#include "units/kinds/unit_component.h"

namespace qx {

class BonfireNodePoint;

// A slot's cooked order, for the scripts: where it shows, and its number.
struct BonfireRipeOrderTransData {
  BonfireRipeOrderTransData() = default;
  BonfireRipeOrderTransData(Handle<SceneObject> transform, int index)
      : RipeOrderTransform(transform), RipeOrderIndex(index) {}
  Handle<SceneObject> RipeOrderTransform;
  int RipeOrderIndex = 0;
};

// An order that came before the bonfire's slots were found.
struct BonfireNodeData {
  int Index = 0;
  std::vector<int> DisplayNum;
  Vector3 RotationParam, PosOffParam;
  float ScaleParam = 1;
  std::string ModelPath, RipeModelPath, CreateOrderParticleName, RipeParticleName;
  double RipeTime = 0;
};

// The bonfire's model: its slots, found on the model, and the orders that they show.
class BonfireUnitComponentVisual : public UnitComponentVisualBase {
 public:
  void AddBonfireItem(BonfireNodeData order, Callback<void()> action);
  void RemoveBonfireItem(int index);
  // Empty without slots.
  std::vector<BonfireRipeOrderTransData> GetRipeOrderTransList();
  // Collects the first ripe order, as a tap on it would.
  void OnBonfireGetBtnClick();
  void EnableClickMonitor();
  void DisableClickMonitor();
  // The free slot nearest to the local player, or the next free one after it; -1 if all are taken.
  int GetEmptyIndex();
  int GetEmptyIndex(int startIndex, int currentIndex, bool isStartFind);

  void OnTemplateLoad(Handle<SceneObject> child) override;
  void OnTemplateUnLoad(Handle<SceneObject> child) override;

  std::vector<Handle<BonfireNodePoint>> mBonfireNodePointArr;
  std::vector<BonfireNodeData> CachedBonfireNodeDataList;
  bool CurrentIsInit = false;
  Callback<void()> OnOrderRipeChangedCallBack;

 protected:
  void OnReset() override;
  void OnBindObj(Handle<SceneObject> main_object) override;

 private:
  void InitItemNode();
  void ResetItemNode();
  BonfireNodePoint* SlotNumbered(int number) const;
};

// What makes a world unit a bonfire. Its calls wait behind the unit's loads, and reach the visual then.
class BonfireUnitComponent : public UnitComponentBase {
 public:
  void AddBonfireItem(int index, std::vector<int> displayNum, const Vector3& rotationParam,
                      const Vector3& posOffParam, float scaleParam, std::string modelPath,
                      std::string ripeModelPath, std::string createOrderParticleName,
                      std::string ripeParticleName, double ripeTime);
  void RemoveBonfireItem(int index);
  // Slots filled before keep the callback that they had.
  void SetOrderRipeChangeCallBack(Callback<void()> action);
  void GetRipeOrderTransList(Callback<void(std::vector<BonfireRipeOrderTransData>)> action);
  void OnBonfireGetBtnClick();
  void EnableClickMonitor();
  void DisableClickMonitor();
  void GetEmptyIndex(Callback<void(int)> getEmptyIndexCallBack);

  Callback<void()> OnOrderRipeChangedCallBack;
};

}  // namespace qx
