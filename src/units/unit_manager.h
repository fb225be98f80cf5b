#pragma once

#include "engine/base/callback.h"
#include "engine/base/ordered_map.h"
#include "engine/math/vector.h"
#include "units/unit_types.h"

namespace qx {

class CreateUnitModelInfoCollection;
class LocalCharactor;
class SceneObject;

// The registry and factory of units. Scripts may create and recycle units at any time, even from inside a
// pass.
class UnitManager : public Tracked {
 public:
  using UnitCallback = Callback<void(UnitBase*)>;

  static inline bool s_bUseUnitDebug = false;
  static inline uint64_t s_ulSelectedUnitGuid = 0;

  static UnitManager& Instance() { return s_rInstance ? *s_rInstance : CreateInstance(); }
  // Null when there is none; does not create one.
  static UnitManager* Existing() { return s_rInstance; }
  static void DestroyUnitManager();

  // Each gives the unit that has the guid already, if there is one, and null if it cannot make one. The
  // caller goes on with InitStateMap, StartLoadVisual and NotifyMonitorNewUnitMessage.
  UnitBase* CreateUnit(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type,
                       const Vector3& position, const Vector3& euler_angles, int meta_data_id,
                       const CreateUnitModelInfoCollection* models, bool auto_gravity = false);
  UnitBase* CreateUnit(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type,
                       const Vector3& position, const Vector3& euler_angles, int meta_data_id,
                       Handle<SceneObject> base_model, std::span<const Handle<SceneObject>> part_models,
                       bool auto_gravity = false);
  UnitBase* CreateUnitByTemplate(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type,
                                 const Vector3& position, const Vector3& euler_angles, int meta_data_id,
                                 const std::string& template_id, bool auto_gravity = false);
  UnitBase* CreateUnitByClientObject(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type,
                                     const Vector3& position, const Vector3& euler_angles, int meta_data_id,
                                     uint64_t client_object_id, bool auto_gravity = false);
  // Makes the unit anew as another type, with its place and its visual.
  UnitBase* ConvertUnit(uint64_t dig_guid, int meta_data_id, UnitTypeDefine type);

  // A unit that is not registered is left alone.
  void RecycleUnit(UnitBase* unit, const UnitCallback& callback = {});
  void RecycleUnitByGuid(std::string_view guid, const UnitCallback& callback = {});
  // Recycles every unit.
  void Reset();

  UnitBase* GetUnit(std::string_view guid) const;
  UnitBase* GetUnitByDig(uint64_t dig_guid) const;
  // In order of creation. Walk it by index if the loop can reach scripts.
  const std::vector<std::shared_ptr<UnitBase>>& GetUnits() const { return m_lrUnits; }
  int GetUnitCount() const { return static_cast<int>(m_lrUnits.size()); }
  // Empty and 0 for an object that no unit was made from.
  std::string GetUnitGuidByClientObjectId(uint64_t client_object_id) const;
  uint64_t GetUnitDigGuidByClientObjectId(uint64_t client_object_id) const;

  void SetLocalPlayerGuid(std::string guid, uint64_t dig_guid);
  const std::string& GetLocalPlayerGuid() const { return m_iLocalPlayerGuid; }
  // Rises whenever the local player's guid may have changed, so that a unit can keep its answer to "am I the
  // local player" until then.
  static uint32_t LocalPlayerVersion() { return s_local_player_version; }
  uint64_t GetLocalPlayerDigGuid() const { return m_iLocalPlayerDigGuid; }
  LocalCharactor* GetLocalPlayer();
  // Does not create the manager.
  static LocalCharactor* GetLocalPlayerByStatic();

  // Deltas are whole milliseconds. An error in one unit's step is logged, and the pass goes on.
  void Update(int delta);
  void LateUpdate(int delta);
  // Puts the units of a terrain tile that has just loaded on its ground.
  void OnTerrainSyncOver(int tile_x, int tile_z);
  // The world centre has moved, and client positions with it: moves every model by `shift`, so that each unit
  // stays where it is in server coordinates. Does not create the manager.
  static void MoveModelsWithWorldCenter(const Vector3& shift);

  int GetMonitorCount() const { return static_cast<int>(UnitOnChangeMonitors.size()); }
  void NotifyMonitorNewUnitMessage(UnitBase* unit);
  // A new monitor hears of all present units at once.
  void AddUnitOnChangedMonitor(std::shared_ptr<IUnitOnChangeMonitor> monitor);
  template <class T>
  void AddUnitOnChangedMonitor() {
    AddUnitOnChangedMonitor(std::make_shared<T>());
  }
  void RemoveUnitOnChangeMonitor(const IUnitOnChangeMonitor* monitor);
  template <class T>
  void RemoveUnitOnChangeMonitor() {
    std::erase_if(UnitOnChangeMonitors, [](const auto& monitor) { return dynamic_cast<T*>(monitor.get()); });
  }

  // The parents of visuals and of IK targets. Null unless runtime root objects are in use.
  static Handle<SceneObject> GetUnitRootNode();
  static Handle<SceneObject> GetUnitIKRootNode();
  // Hooks for a debug view of units, which this build does not have.
  static Handle<SceneObject> GetDebugRootNode() { return {}; }
  static Handle<SceneObject> GetDebugObj(std::string_view /*guid*/) { return {}; }
  void ResetObjectOutline(Handle<SceneObject> /*object*/) {}

 private:
  struct UnitIds {
    std::string guid;
    uint64_t dig_guid = 0;
  };

  static UnitManager& CreateInstance();
  UnitBase* FindDuplicate(const std::string& guid, std::string_view operation) const;
  // Registered, but not initialised.
  UnitBase* CreateUnit(const std::string& guid, uint64_t dig_guid, UnitTypeDefine type);
  static std::shared_ptr<UnitBase> GetValidUnit(UnitTypeDefine type);
  std::shared_ptr<UnitBase> Unregister(UnitBase& unit);
  template <class Step>
  void ForEachUnit(Step step);
  void NotifyMonitors(UnitBase& unit, UnitMonitorNotifyType type);

  static inline UnitManager* s_rInstance = nullptr;
  static inline uint32_t s_local_player_version = 1;

  TextMap<UnitBase*> m_mrUnits;
  std::unordered_map<uint64_t, UnitBase*> m_mrUnitsByDigGuid;
  std::vector<std::shared_ptr<UnitBase>> m_lrUnits, m_lrInvalidUnits;
  // Beside m_lrUnits: whether the unit's late step, as its last one left it, had nothing to do. They all
  // hold while late_cards_version_ is that of the units and of the local player.
  std::vector<uint8_t> late_idle_;
  std::pair<uint64_t, uint32_t> late_cards_version_;
  size_t next_in_pass_ = 0;  // Follows its unit when an earlier one leaves the list.
  LocalCharactor* CurrentLocalCharacter = nullptr;
  std::string m_iLocalPlayerGuid;
  uint64_t m_iLocalPlayerDigGuid = 0;
  std::vector<std::shared_ptr<IUnitOnChangeMonitor>> UnitOnChangeMonitors;
  std::unordered_map<uint64_t, UnitIds> units_by_client_object_;
};

}  // namespace qx
