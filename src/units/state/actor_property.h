#pragma once

#include "engine/base/callback.h"
#include "engine/base/numbers.h"

namespace qx {

// clang-format off
// One list serves the enumeration and the names that scripts see.
#define QX_ACT_PROP_DEFS(X) \
  X(Invalid) X(PropertyBegin) \
  X(CurMoveSpeed) X(MaxMoveSpeed) X(HalfMaxMoveSpeed) X(CrouchMaxSpeed) X(CrewMaxSpeed) X(MaxMoveBackSpeed) \
  X(MoveAccelerate) X(MoveDesc) X(CurRotSpeed) X(MaxRotSpeed) X(RotAccelerate) X(RotDesc) \
  X(CurShiftSpeed) X(MaxShiftSpeed) X(CrouchShiftMaxSpeed) X(CrewShiftMaxSpeed) X(ShiftAccelerate) \
  X(ShiftDesc) X(SwimingMaxSpeed) X(SwimingMaxBackSpeed) X(SwimingMaxShiftSpeed) X(MoveGear) X(ShiftGear) \
  X(JumpInitSpeed) X(JumpToSpeed) X(ClimbSpeed) X(FastMoveSpeedFactor) X(VisualRotLerpSpeed) X(FallSpeed) \
  X(SlopeMinAngle) X(SlopeMaxAngle) X(SlopeUpMul) X(SlopeDownMul) X(SlopeOffAngleGate) \
  X(ShowAnimAdepterLog) X(DirXYForbackImmedChangeGate) X(DirXYNearlySameGate) X(DirXYLerpSpeed) \
  X(DirXYReleaseSustain) X(ForbackAngleGate) X(ForbackLerpTime) X(JumpFrontAngleGate) \
  X(JumpLandOverLockTime) X(RushAngleGate) X(RushGearGate) X(RushAngle) X(PoseSpeedLerpTime) \
  X(PoseStatusLerpTime) X(PoseClimbDirLerpTime) X(MaxMoveSpeedByAnim) X(WaterFallSpeed) X(WaterDepth) \
  X(PropertyEnd) X(Count)

enum class ActPropDef {
#define QX_ENUMERATOR(name) name,
  QX_ACT_PROP_DEFS(QX_ENUMERATOR)
#undef QX_ENUMERATOR
};
// clang-format on

// A unit's tunable figures. Speeds are thousandths of a metre a second. Invalid ids read as 0 and are not
// stored.
//
// Each frame of a unit that moves reads a few of them, and those of its animation a few more: they are stored
// first, so that a monster's frame reads one cache line of them and a character's two.
class alignas(64) ActorProperty : public std::enable_shared_from_this<ActorProperty> {
 public:
  using OnPropertyChanged = Callback<void(ActPropDef id, float old_value, float new_value)>;

  static constexpr bool IsDefValid(ActPropDef id) {
    return id >= ActPropDef::PropertyBegin && id <= ActPropDef::PropertyEnd;
  }

  // With `notify`, the callback hears of it even if the value is the same. True and false are 1 and 0.
  void SetActorProperty(ActPropDef id, float value, bool notify = true);
  float GetActorPropertyF(ActPropDef id) const { return IsDefValid(id) ? m_afProperties[SlotOf(id)] : 0; }
  // Forgives rounding: 2.8 reads as 3.
  int GetActorPropertyI(ActPropDef id) const {
    const float value = GetActorPropertyF(id);
    return TruncateToInt(value > 0 ? value + 0.2f : value - 0.2f);
  }
  bool GetActorPropertyB(ActPropDef id) const { return GetActorPropertyI(id) == 1; }
  void ModifyActorPropertyF(ActPropDef id, float delta);
  void ModifyActorPropertyI(ActPropDef id, int delta);

  // There is one callback; a later one replaces it.
  void RegistPropertyChangedCallback(OnPropertyChanged callback) {
    m_dOnChangeCallback = std::move(callback);
  }

  // Both write the defaults and keep the callback.
  void Init() {
    FillDefaultValue();
    TestFillValue();
  }
  void ResetProperties() { FillDefaultValue(); }
  // All zero, and no callback.
  void Reset();
  // Where a test build would put figures of its own over the defaults.
  void TestFillValue() {}
  // Holds the map's entry for `id`, if it has one, within [min, max].
  template <class Map>
  static void LimitValue(Map& values, ActPropDef id, float min, float max) {
    const auto found = values.find(id);
    if (found != values.end()) found->second = std::min(std::max(found->second, min), max);
  }

 private:
  static constexpr size_t kCount = static_cast<size_t>(ActPropDef::Count);
  // Where each is stored: first those of moving, then those of animating, then the others in order.
  static constexpr std::array<uint8_t, kCount> kSlots = [] {
    using enum ActPropDef;
    // clang-format off
    constexpr ActPropDef kFirst[] = {
        CurMoveSpeed, MaxMoveSpeed, MoveAccelerate, MoveDesc, MoveGear, MaxMoveSpeedByAnim, ShiftGear,
        CurShiftSpeed, VisualRotLerpSpeed, ShowAnimAdepterLog, DirXYForbackImmedChangeGate, DirXYNearlySameGate,
        DirXYLerpSpeed, DirXYReleaseSustain, ForbackAngleGate, ForbackLerpTime, RushAngleGate, RushGearGate,
        RushAngle, PoseSpeedLerpTime, SlopeMinAngle, SlopeMaxAngle, SlopeUpMul, SlopeDownMul, SlopeOffAngleGate,
        MaxShiftSpeed};
    // clang-format on
    std::array<uint8_t, kCount> slots{};
    std::array<bool, kCount> placed{};
    uint8_t next = 0;
    for (const ActPropDef id : kFirst) {
      slots[static_cast<size_t>(id)] = next++;
      placed[static_cast<size_t>(id)] = true;
    }
    for (size_t id = 0; id < kCount; ++id) {
      if (!placed[id]) slots[id] = next++;
    }
    if (next != kCount) throw "a property is listed twice";
    return slots;
  }();
  static constexpr size_t SlotOf(ActPropDef id) { return kSlots[static_cast<size_t>(id)]; }

  void FillDefaultValue();

  std::array<float, kCount> m_afProperties{};
  OnPropertyChanged m_dOnChangeCallback;
};

}  // namespace qx
