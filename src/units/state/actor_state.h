#pragma once

#include "engine/base/event.h"

namespace qx {

// A flag's number, or an enumerator that stands for one.
struct StateFlag {
  constexpr StateFlag(int flag) : number(flag) {}
  template <class Enum>
  requires std::is_enum_v<Enum>
  constexpr StateFlag(Enum flag) : number(static_cast<int>(flag)) {}

  constexpr bool operator==(const StateFlag&) const = default;

  int number;
};

// 64 flags with change notification. Other flag numbers are ignored by the setter, and read as off.
class ActorState : public std::enable_shared_from_this<ActorState> {
 public:
  static constexpr int MAX_ASD_VALUE = 64;
  // The flags fit one word.
  static constexpr int STATE_LENGTH = 1, ELE_BYTE_LEN = 64;
  using OnStateChangedCallback = Callback<void(ActorState& record, int flag, bool on)>;

  ActorState() = default;
  ActorState(const ActorState&) = delete;
  ActorState& operator=(const ActorState&) = delete;

  // Subscribers hear of real changes only, after the flag has changed.
  void SetActorState(StateFlag flag, bool on) {
    if (!BitOf(flag) || IsActorHaveState(flag) == on) return;
    Store(mStateRecord ^ BitOf(flag));
    OnNotice(flag.number, on);
  }
  bool IsActorHaveState(StateFlag flag) const { return IsOn(mStateRecord, flag); }
  // The word that holds a flag: 0, or -1 for a number that no word holds.
  static constexpr int GetIndex(StateFlag flag) {
    return flag.number >= 0 && flag.number < ELE_BYTE_LEN ? 0 : -1;
  }
  // As the two above, for the word `index`.
  void SetActorStateSingle(StateFlag flag, bool on, int index) {
    if (index == 0) SetActorState(flag, on);
  }
  bool IsActorHaveStateSingle(StateFlag flag, int index) const {
    return index == 0 && IsActorHaveState(flag);
  }
  // For a copy of the flags.
  static constexpr bool IsOn(uint64_t flags, StateFlag flag) { return flags & BitOf(flag); }
  template <class... Flags>
  bool HasAny(Flags... flags) const {
    return mStateRecord & (BitOf(flags) | ...);
  }

  int64_t GetStateRecord() const { return static_cast<int64_t>(mStateRecord); }
  std::string GetStateRecordStr() const { return " " + std::to_string(GetStateRecord()); }
  bool IsStateClear() const { return mStateRecord == 0; }

  // Announces those of the first `count` flags that are on, so that new subscribers catch up.
  void Init(int count) {
    for (int flag = 0; flag < std::min(count, MAX_ASD_VALUE); ++flag) {
      if (IsActorHaveState(flag)) OnNotice(flag, true);
    }
  }
  // Drops flags and subscribers without telling anybody.
  void ClearActorState() {
    Store(0);
    ClearEventCallbackHandler();
  }

  // Keeps the flags in `copy` too, from now on, for an owner that reads them in every frame and would rather
  // not reach for the record. Null stops it; the owner must stop it before it lets go of the record.
  void MirrorInto(uint64_t* copy) {
    mirror_ = copy;
    if (copy) *copy = mStateRecord;
  }

  void AddStateStateOnChangedCallback(OnStateChangedCallback callback) {
    mChangeCallback.Add(std::move(callback));
  }
  void RemoveStateStateOnChangedCallback(const OnStateChangedCallback& callback) {
    mChangeCallback.Remove(callback);
  }
  void ClearEventCallbackHandler() { mChangeCallback.Clear(); }
  void OnNotice(int flag, bool on) { mChangeCallback(*this, flag, on); }

 private:
  static constexpr uint64_t BitOf(StateFlag flag) {
    return flag.number >= 0 && flag.number < MAX_ASD_VALUE ? uint64_t{1} << flag.number : 0;
  }

  void Store(uint64_t flags) {
    mStateRecord = flags;
    if (mirror_) *mirror_ = flags;
  }

  uint64_t mStateRecord = 0;
  uint64_t* mirror_ = nullptr;
  Event<ActorState&, int, bool> mChangeCallback;
};

}  // namespace qx
