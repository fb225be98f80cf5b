/*
 * Plays an animator's animations one request at a time, each measured by a timer. The controller's
 * Play queues a request and calls PlayNext, which returns while another is playing and otherwise
 * makes a player for the head of the queue. When the player's timer fires, Played and OnEvent lead
 * to the controller's OnPlayed, which removes the head, tells the caller and calls PlayNext again.
 * The head therefore stays queued while it plays, and Playing guards it. Durations come from the
 * two tables unless the request brings its own.
 */
#include "ui/anim/ui_animation_controller.h"

#include "core/log_subsystem.h"
#include "core/services/timer_task.h"
#include "engine/animation/animator.h"
#include "engine/base/text.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

QX_TYPE(DurationTimeData) {
  type.Field("ParameterName", &DurationTimeData::ParameterName)
      .Field("DurationTime", &DurationTimeData::DurationTime);
}

QX_TYPE(UIAnimationController, Component) {
  type.Field("DurationTimeList", &UIAnimationController::DurationTimeList)
      .Field("OverrideDurationTimeList", &UIAnimationController::OverrideDurationTimeList);
}

namespace {

constexpr std::string_view kExitBoolSuffix = "_bool";

}  // namespace

// Members initialise in the order the class declares them, so ExitBoolName must stay after
// ParameterName and before ExitBoolNameHash. It reads the member, since `name` has already been
// moved from. "Show" gives "Show_bool".
UIAnimationEventInfo::UIAnimationEventInfo(int32_t name_hash, std::string name)
    : ParameterNameHash(name_hash),
      ParameterName(std::move(name)),
      ExitBoolName(ParameterName + std::string(kExitBoolSuffix)),
      ExitBoolNameHash(NameHash(ExitBoolName)) {}

UIAnimationPlayer::UIAnimationPlayer(std::shared_ptr<const UIAnimationEventInfo> animation_event_info,
                                     Handle<Animator> animator)
    : AnimationEventInfo(std::move(animation_event_info)), CurrentAnimator(animator) {}

const std::string& UIAnimationPlayer::ParameterName() const {
  static const std::string none;
  return AnimationEventInfo ? AnimationEventInfo->ParameterName : none;
}

const std::string& UIAnimationPlayer::ExitBoolName() const {
  static const std::string none;
  return AnimationEventInfo ? AnimationEventInfo->ExitBoolName : none;
}

// A custom 0.3 wins; a custom 0 or -1 falls back to the info's own Duration, which is 0 in the
// infos the controller makes.
float UIAnimationPlayer::AnimationDuration() const {
  if (!AnimationEventInfo) return 0;
  return CustomAniDurationTime > 0 ? CustomAniDurationTime : AnimationEventInfo->Duration;
}

void UIAnimationPlayer::Play() {
  // A hidden widget shows nothing, so its animation is over at once.
  if (!CurrentAnimator || !CurrentAnimator->Object().IsActiveInHierarchy() || !AnimationEventInfo)
    return Played();
  // Drops a former timer without telling the handlers. It also sets the exit bool to true, so the
  // SetBool below has to come after it.
  Reset(true);
  IsPlaying = true;
  CurrentAnimator->SetTrigger(ParameterNameHash());
  CurrentAnimator->SetBool(ExitBoolNameHash(), false);
  // The timer holds the player weakly, so a player that its owners have dropped is not kept alive
  // and its late timer does nothing.
  const std::weak_ptr<UIAnimationPlayer> self = weak_from_this();
  TimerID = TimerTask::NewTimer(AnimationDuration(), 1, [self](int timer_id) {
    if (const auto player = self.lock()) player->AnimationTimerOnExecute(timer_id);
  });
  // It goes on counting while the widget is hidden, and ends with it.
  TimerTask::BindSceneObject(TimerID, CurrentAnimator->Object());
  TimerTask::SetIsReckonOnHide(TimerID, true);
}

void UIAnimationPlayer::AnimationTimerOnExecute(int) {
  // Cleared before the handlers run, so that a Reset from one of them finds no timer and does not
  // tell them again.
  TimerID = -1;
  Played();
}

void UIAnimationPlayer::Played() {
  IsPlaying = false;
  OnEvent();
}

void UIAnimationPlayer::OnEvent() {
  // Each handler hears once.
  const auto handlers = std::exchange(AnimationOnPlayed, {});
  // The player must be owned by a shared_ptr, as PlayNext makes it, or shared_from_this throws.
  // The pointer passed also keeps it alive while OnPlayed erases it from the list.
  handlers(shared_from_this(), ParameterName());
}

// Handlers are told only while a timer is pending, so a finished player resets in silence. The
// trigger and exit bool are reset either way, provided the animator is still there.
void UIAnimationPlayer::Reset(bool is_inside) {
  if (TimerID >= 0) {
    if (!is_inside && OnResetIsCallBack) OnEvent();
    TimerTask::RemoveTimer(TimerID);
    TimerID = -1;
  }
  if (!CurrentAnimator) return;
  CurrentAnimator->ResetTrigger(ParameterNameHash());
  CurrentAnimator->SetBool(ExitBoolNameHash(), true);
}

// The inner Reset stays silent and Played then tells the handlers, so they hear once whatever
// OnResetIsCallBack says.
void UIAnimationPlayer::Stop() {
  if (!AnimationEventInfo) return;
  Reset(true);
  Played();
}

// Runs from OnStart and again from each Play, so a Play before OnStart works too. Until an
// Animator is found, each call looks for it anew.
void UIAnimationController::InitAnimation() {
  if (CurrentAnimator) return;
  CurrentAnimator = Object().GetComponent<Animator>();
  if (!CurrentAnimator) return;
  InitAnimationParameters();
}

// The animator's parameters are read once, but the durations are rebuilt on each call, so calling
// it again after a change to the lists refreshes the durations alone.
void UIAnimationController::InitAnimationParameters() {
  if (!CurrentAnimator) return;
  const Ref<StateChart>& chart = CurrentAnimator->Controller();
  if (!AnimationParameters && chart && !chart->parameters.empty()) {
    AnimationParameters.emplace();
    UIAnimationEventInfoList.clear();
    // Only the name tells a trigger from an exit bool, whatever the parameter's kind.
    for (const StateChart::Parameter& parameter : chart->parameters) {
      // The suffix counts anywhere in the name: "Show_bool_2" is also kept as an exit bool, and
      // Play refuses it.
      if (parameter.name.find(kExitBoolSuffix) != std::string::npos) {
        CurrentExitBoolHashList.push_back(parameter.hash);
        continue;
      }
      AnimationParameters->emplace(parameter.name, parameter.hash);
      UIAnimationEventInfoList.push_back(
          std::make_shared<UIAnimationEventInfo>(parameter.hash, parameter.name));
    }
  }
  if (DurationTimeList) {
    if (!AniDurationTimeDic) AniDurationTimeDic.emplace();
    AniDurationTimeDic->clear();
    for (const DurationTimeData& entry : *DurationTimeList) {
      // For a name listed twice the first duration stays, because emplace does not overwrite.
      if (!AniDurationTimeDic->emplace(entry.ParameterName, entry.DurationTime).second)
        LogSubsystem::LogError("UIAnimationController InitAnimationParameters {} is listed twice",
                               entry.ParameterName);
    }
  } else {
    LogSubsystem::LogError("UIAnimationController InitAnimationParameters this.DurationTimeList is Null");
  }
  if (OverrideDurationTimeList) {
    if (!AniDurationTimeDic) AniDurationTimeDic.emplace();
    for (const DurationTimeData& entry : *OverrideDurationTimeList) {
      const auto found = AniDurationTimeDic->find(entry.ParameterName);
      // An override only replaces. With "Show" at 0.5 in the base table, 0.8 makes it 0.8, while 0
      // or a name the base table lacks is ignored.
      if (entry.DurationTime > 0 && found != AniDurationTimeDic->end()) found->second = entry.DurationTime;
    }
  }
}

// False means that nothing was queued and `on_played` will not be called. After true the handler
// may already have run, since an animation on a hidden widget ends inside this call.
bool UIAnimationController::Play(const std::string& animation_name, const std::string& event_id,
                                 float duration_time, UIAnimationPlayedEventHandler on_played,
                                 bool on_reset_is_call_back) {
  InitAnimation();
  if (!CurrentAnimator || !AnimationParameters || !AnimationParameters->contains(animation_name))
    return false;
  PreplayAnimationInfoList.AddLast(
      {animation_name, event_id, duration_time, std::move(on_played), on_reset_is_call_back});
  PlayNext();
  return true;
}

void UIAnimationController::PlayToComplete(const std::string& animation_name) {
  Play(GetAnimationNameComplete(animation_name), -1, {});
}

const std::string& UIAnimationController::GetAnimationNameComplete(const std::string& animation_name) {
  // The returned reference stays valid as the cache grows, because an unordered_map does not move
  // its elements on a rehash, and the map is never destroyed.
  static auto& names = *new std::unordered_map<std::string, std::string>;
  const auto [found, added] = names.try_emplace(animation_name);
  if (added) found->second = fmt::format("{}_complete", animation_name);
  return found->second;
}

void UIAnimationController::ResetWorkingPlayers() {
  // The list is emptied before the loop because Reset(false) can reach OnPlayed, which erases from
  // this same list.
  for (const auto& player : std::exchange(WrokingPlayerList, {})) player->Reset(false);
}

void UIAnimationController::ResetExitBool() {
  if (!CurrentAnimator) return;
  for (const int32_t hash : CurrentExitBoolHashList) CurrentAnimator->SetBool(hash, true);
}

std::shared_ptr<const UIAnimationEventInfo> UIAnimationController::GetUIAnimationEventInfo(
    std::string_view name) const {
  for (const auto& info : UIAnimationEventInfoList) {
    if (info->Equals(name)) return info;
  }
  return nullptr;
}

float UIAnimationController::GetDurationTime(const std::string& param_name) const {
  if (param_name.empty()) {
    LogSubsystem::LogError("UIAnimationController GetDurationTime paramName is Empty");
    return 0;
  }
  if (!AniDurationTimeDic) {
    LogSubsystem::LogError("UIAnimationController GetDurationTime this.AniDurationTimeDic is Null");
    return 0;
  }
  const auto found = AniDurationTimeDic->find(param_name);
  if (found == AniDurationTimeDic->end()) {
    // Ends at the timers' next update, so that the queue moves on.
    LogSubsystem::LogError("UIAnimationController GetDurationTime {} has no duration", param_name);
    return 0;
  }
  return found->second;
}

UIAnimationPlayedEventHandler UIAnimationController::GetOnPlayCallback() {
  if (!OnPlayedCallback) {
    // The handle is checked at the call, so a player that outlives its controller calls nothing.
    OnPlayedCallback = [self = Handle<UIAnimationController>(this)](std::shared_ptr<UIAnimationPlayer> player,
                                                                    const std::string& name) {
      if (self) self->OnPlayed(player, name);
    };
  }
  return OnPlayedCallback;
}

void UIAnimationController::PlayNext() {
  if (Playing || PreplayAnimationInfoList.Count() == 0) return;
  Playing = true;
  const PreplayAnimationInfo& request = PreplayAnimationInfoList.First()->Value;
  ResetWorkingPlayers();
  // Raises the exit bools of all triggers so that an earlier state can be left. It must come
  // before the player's Play, which lowers only its own.
  ResetExitBool();
  const std::shared_ptr<const UIAnimationEventInfo> info = GetUIAnimationEventInfo(request.AnimationName);
  // Only exactly -1 asks the table: with "Show" at 0.5 there, -1 gives 0.5 and a request of 0.8
  // stays 0.8.
  const float duration =
      request.DurationTime == -1 && info ? GetDurationTime(info->ParameterName) : request.DurationTime;
  const auto player = std::make_shared<UIAnimationPlayer>(info, CurrentAnimator);
  WrokingPlayerList.push_back(player);
  player->SetAnimationId(request.EventId);
  player->AddAnimationEventHandler(GetOnPlayCallback());
  player->SetCustomAniDurationTime(duration);
  player->SetOnResetIsCallBack(request.OnResetIsCallBack);
  // Must stay last: on a hidden widget it ends at once and OnPlayed removes the queue's head,
  // which leaves `request` dangling.
  player->Play();
}

void UIAnimationController::OnPlayed(const std::shared_ptr<UIAnimationPlayer>& player,
                                     const std::string& animation_name) {
  std::erase(WrokingPlayerList, player);
  // Cleared before the caller is told, so that a Play from its handler can start the next request
  // at once. The PlayNext at the end then finds Playing set and returns.
  Playing = false;
  if (PreplayAnimationInfoList.Count() == 0) return;
  // The caller hears before the next request starts, and may itself queue one.
  const PreplayAnimationInfo done = PreplayAnimationInfoList.RemoveFirst();
  done.PlayComplete(player, animation_name);
  PlayNext();
}

}  // namespace qx
