#pragma once

#include <memory>
#include <unordered_map>

#include "core/containers/linked_list.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace qx {

class Animator;
class UIAnimationPlayer;

// The player that ran, and the trigger's name.
using UIAnimationPlayedEventHandler = Callback<void(std::shared_ptr<UIAnimationPlayer>, const std::string&)>;

// How long the animation of one trigger runs.
struct DurationTimeData {
  std::string ParameterName;
  float DurationTime = 0;  // Seconds.
};

// One trigger of the animator, with the bool that lets its state be left early.
class UIAnimationEventInfo {
 public:
  UIAnimationEventInfo(int32_t name_hash, std::string name);

  // Whether `name` is the trigger's name. A name that merely ends with it, as "BigShow" ends with "Show",
  // is another trigger's.
  bool Equals(std::string_view name) const { return name == ParameterName; }
  void AppendAnimationDuration(float duration) { Duration += duration; }
  void UpdateMaxAnimationDuration(float duration) { Duration = std::max(Duration, duration); }

  int32_t ParameterNameHash;
  std::string ParameterName;
  std::string ExitBoolName;  // The name with "_bool" after it.
  int32_t ExitBoolNameHash;
  float Duration = 0;
};

// A request that waits its turn; the head of the queue is the one that plays.
struct PreplayAnimationInfo {
  void PlayComplete(const std::shared_ptr<UIAnimationPlayer>& player,
                    const std::string& animation_name) const {
    if (OnPlayed) OnPlayed(player, animation_name);
  }

  std::string AnimationName;
  std::string EventId;
  float DurationTime = -1;  // -1 takes it from the table.
  UIAnimationPlayedEventHandler OnPlayed;
  bool OnResetIsCallBack = false;
};

// Drives one trigger for its duration, which a timer measures, and then tells its handlers once.
class UIAnimationPlayer : public std::enable_shared_from_this<UIAnimationPlayer> {
 public:
  UIAnimationPlayer(std::shared_ptr<const UIAnimationEventInfo> animation_event_info,
                    Handle<Animator> animator);

  void SetAnimationId(std::string id) { AnimationId = std::move(id); }
  void SetCustomAniDurationTime(float duration_time) { CustomAniDurationTime = duration_time; }
  void SetOnResetIsCallBack(bool flag) { OnResetIsCallBack = flag; }
  void AddAnimationEventHandler(UIAnimationPlayedEventHandler handler) {
    AnimationOnPlayed.Add(std::move(handler));
  }
  void RemoveAnimationEventHandler(const UIAnimationPlayedEventHandler& handler) {
    AnimationOnPlayed.Remove(handler);
  }
  void ClearEventHandler() { AnimationOnPlayed.Clear(); }

  void Play();
  void Played();
  // From outside (`is_inside` false) it tells the handlers first, if it was asked to.
  void Reset(bool is_inside);
  void OnEvent();
  void Stop();
  void AnimationTimerOnExecute(int timer_id);

  const std::string& ParameterName() const;
  const std::string& ExitBoolName() const;
  int32_t ParameterNameHash() const { return AnimationEventInfo ? AnimationEventInfo->ParameterNameHash : 0; }
  int32_t ExitBoolNameHash() const { return AnimationEventInfo ? AnimationEventInfo->ExitBoolNameHash : 0; }
  float AnimationDuration() const;

  std::shared_ptr<const UIAnimationEventInfo> AnimationEventInfo;
  Handle<Animator> CurrentAnimator;
  float CustomAniDurationTime = -1;
  bool OnResetIsCallBack = false;
  bool IsPlaying = false;
  Event<std::shared_ptr<UIAnimationPlayer>, const std::string&> AnimationOnPlayed;
  std::string AnimationId;
  int TimerID = -1;
};

// Plays the show, hide and emphasis animations of a widget's animator by trigger name, one after another, and
// tells the caller when each has run its duration.
class UIAnimationController : public Component {
 public:
  bool Play(const std::string& animation_name, float duration_time, UIAnimationPlayedEventHandler on_played) {
    return Play(animation_name, "", duration_time, std::move(on_played), false);
  }
  bool Play(const std::string& animation_name, const std::string& event_id, float duration_time,
            UIAnimationPlayedEventHandler on_played, bool on_reset_is_call_back);
  // The trigger named "<name>_complete", for its table duration.
  void PlayToComplete(const std::string& animation_name);
  static const std::string& GetAnimationNameComplete(const std::string& animation_name);

  void InitAnimation();
  void InitAnimationParameters();
  void ResetWorkingPlayers();
  void ResetExitBool();
  void PlayNext();
  std::shared_ptr<const UIAnimationEventInfo> GetUIAnimationEventInfo(std::string_view name) const;
  float GetDurationTime(const std::string& param_name) const;
  UIAnimationPlayedEventHandler GetOnPlayCallback();
  void OnPlayed(const std::shared_ptr<UIAnimationPlayer>& player, const std::string& animation_name);

  void OnStart() override { InitAnimation(); }

  Handle<Animator> CurrentAnimator;
  std::optional<std::unordered_map<std::string, int32_t>> AnimationParameters;  // Trigger hashes by name.
  std::vector<std::shared_ptr<const UIAnimationEventInfo>> UIAnimationEventInfoList;
  std::vector<int32_t> CurrentExitBoolHashList;
  FLinkedList<PreplayAnimationInfo> PreplayAnimationInfoList;
  std::vector<std::shared_ptr<UIAnimationPlayer>> WrokingPlayerList;
  std::optional<std::unordered_map<std::string, float>> AniDurationTimeDic;
  std::optional<std::vector<DurationTimeData>> DurationTimeList = std::vector<DurationTimeData>();
  std::optional<std::vector<DurationTimeData>> OverrideDurationTimeList = std::vector<DurationTimeData>();
  bool Playing = false;
  UIAnimationPlayedEventHandler OnPlayedCallback;
};

}  // namespace qx
