/*
 * Four independent widgets that move with tweens: a two-sided card turned by dragging, a fan of
 * cards, a button that changes size under the pointer, and a previewer for tweens and particles.
 * The card and the fan read input in Update and raise IsTween while they move, which holds back
 * further moves until it is cleared. The button is driven by events from its listener instead, and
 * the previewer by outside calls. Deferred callbacks hold a handle and test it, so one that
 * arrives after its widget has gone does nothing.
 */
#include "ui/tween/tween_widgets.h"

#include <algorithm>

#include "camera_input/input/input_event_ui_object_filter.h"
#include "core/services/timer_task.h"
#include "engine/base/time.h"
#include "engine/canvas/ui_rect.h"
#include "engine/device/device.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tween_animation.h"
#include "ui/widget_event_listener.h"

namespace qx {

QX_TYPE(TweenFlipCards, Component) {
  using T = TweenFlipCards;
  type.Field("A", &T::A).Field("B", &T::B).Field("DurTime", &T::DurTime).Field("NextAngle", &T::NextAngle);
  type.Field("TouchSpeed", &T::TouchSpeed).Field("EffectParent", &T::EffectParent);
  type.Field("NextTipsEffect", &T::NextTipsEffect).Field("CommonEffect1", &T::CommonEffect1);
  type.Field("CommonEffect2", &T::CommonEffect2).Field("CommonEffectParent", &T::CommonEffectParent);
}

QX_TYPE(CardMove, Component) {
  using T = CardMove;
  type.Field("center", &T::center).Field("ItemInterval", &T::ItemInterval).Field("deltaRotZ", &T::deltaRotZ);
  type.Field("FirstCardXOffset", &T::FirstCardXOffset).Field("FirstCardYOffset", &T::FirstCardYOffset);
  type.Field("TweenTime", &T::TweenTime).Field("maxCount", &T::maxCount).Field("mouseSpeed", &T::mouseSpeed);
}

QX_TYPE(ButtonTweenZone, Component) {}
QX_TYPE(ButtonTweenZone::EmptyGraphic, UiGraphic) {}

QX_TYPE(ButtonTween, Component) {
  type.Field("mIsEnableAni", &ButtonTween::mIsEnableAni)
      .Field("TargetValue", &ButtonTween::TargetValue)
      .Field("mDurationTime", &ButtonTween::mDurationTime)
      .Field("mEaseType", &ButtonTween::mEaseType);
}

QX_TYPE(TweenPreView, Component) {
  type.Field("ID", &TweenPreView::ID).Field("IsPlayParticle", &TweenPreView::IsPlayParticle);
}

namespace {

// Seconds that a drag must last before the card follows it.
constexpr float kPressDelay = 0.05f;
// In order: finishing a flip after a drag, turning back after too short a drag, and returning to
// face A when the widget is disabled.
constexpr float kFlipTime = 0.8f, kReturnTime = 0.5f, kBackToFrontTime = 0.2f;

void SetActive(const Handle<SceneObject>& object, bool active) {
  if (object && object->IsActiveSelf() != active) object->SetActive(active);
}

}  // namespace

// Flip card

float TweenFlipCards::CardAngle() const { return CurrentCard ? CurrentCard->EulerAngles().y : 0; }

// B starts hidden and half a turn away from A, the same offset that OnRotateUpdate keeps up during
// a flip.
void TweenFlipCards::OnStart() {
  SetActive(B, false);
  if (B) B->SetEulerAngles({0, 180, 0});
  if (A) A->SetEulerAngles({0, 0, 0});
  CurrentCard = A;
}

void TweenFlipCards::Update() {
  // Touch comes first, so the effects below are placed by this frame's angle.
  CheckTouch();
  if (CommonEffect1) SetCommonEffectPosition(*CommonEffect1);
  if (CommonEffect2) SetCommonEffectPosition(*CommonEffect2);
}

void TweenFlipCards::CheckTouch() {
  // A running tween owns the rotation, so the drag is dropped and cannot fight it.
  if (IsTween) {
    IsDrag = false;
    return;
  }
  const std::span<const Touch> touches = Input::Touches();
  if (IsDrag) {
    PressTime += Time::Delta();
    if (PressTime > kPressDelay && CurrentCard) {
      // With no finger or several, the card holds its angle, since there is no single position to
      // compare.
      const float moved = touches.size() == 1 ? (touches[0].position.x - LastTouchX) * TouchSpeed : 0;
      float angle = CardAngle() - moved;
      // Brings the angle back into one turn: 5 less 20 gives -15, which becomes 345, and 375
      // becomes 15.
      if (angle < 0) angle += 360;
      angle = std::fmod(angle, 360.0f);
      // A drag may turn the card by NextAngle at most, either way. Were NextAngle 60, an angle of
      // 75 would be held at 60 and one of 280 at 300. Reaching a limit also shows the tips effect.
      const bool at_right = angle < 180 && angle >= NextAngle,
                 at_left = angle > 180 && angle <= 360 - NextAngle;
      if (at_right) angle = NextAngle;
      if (at_left) angle = 360 - NextAngle;
      SetTipsEffectShow(at_right || at_left);
      CurrentCard->SetEulerAngles({0, angle, 0});
      if (CommonEffectParent && !CommonEffectParent->IsActiveSelf()) CommonEffectParent->SetActive(true);
    }
  } else {
    PressTime = 0;
  }
  // Recorded even before the press delay is over, so the card does not jump by the distance
  // covered until then.
  if (touches.size() == 1) LastTouchX = touches[0].position.x;
}

void TweenFlipCards::OnBeginDrag(PointerEvent&) {
  IsDrag = true;
  OnEnter();
}

void TweenFlipCards::OnEndDrag(PointerEvent&) {
  IsDrag = false;
  OnReset();
}

void TweenFlipCards::OnPointerDown(PointerEvent&) { OnEnter(); }

void TweenFlipCards::OnEnter() {
  if (OnTouchEnterCallBack) OnTouchEnterCallBack.Call();
}

// Settles the card after a drag. Angles nearer to flat than NextAngle turn back, and the limits
// themselves count as a flip: with 60, the card returns from 59 or 301 but flips from 60 or 300.
void TweenFlipCards::OnReset() {
  if (IsTween) return;
  IsTween = true;
  const float angle = CardAngle();
  if (angle < NextAngle || angle > 360 - NextAngle) return OnResetToZero();
  DoCardRotate(180, kFlipTime);
}

void TweenFlipCards::OnResetToZero() {
  const float angle = CardAngle();
  // Within 10 degrees of flat, input is freed at once while the short turn back still plays. A
  // missing card reads as angle 0, so the flag is cleared here before the return below.
  if (angle <= 10 || angle >= 350) OnTweenComplete();
  if (!CurrentCard) return;
  Tween::LocalRotation(*CurrentCard, kIdentity, kReturnTime)
      ->OnComplete([self = Handle<TweenFlipCards>(this)] {
        if (self) self->OnTweenComplete();
      });
}

void TweenFlipCards::BtnClick() {
  if (IsTween) return;
  OnEnter();
  IsTween = true;
  SetActive(CommonEffectParent, true);
  DoCardRotate(180, DurTime);
}

// Turns the current card by tween; the swap of faces happens on the way, in OnRotateUpdate. A
// missing card completes immediately, or IsTween would stay set for good.
void TweenFlipCards::DoCardRotate(float value, float time) {
  doCardRotateStartIsFront = IsFront;
  if (!CurrentCard) return OnTweenComplete();
  const Handle<TweenFlipCards> self(this);
  Tween::LocalRotation(*CurrentCard, Euler(0, value, 0), time)
      ->OnUpdate([self](float share) {
        if (self) self->OnRotateUpdate(share);
      })
      .OnComplete([self] {
        if (self) self->OnTweenComplete();
      });
}

void TweenFlipCards::OnRotateUpdate(float) {
  CheckCardChange();
  // The face that is not turning follows the one that is, half a turn apart.
  if (doCardRotateStartIsFront) {
    if (A && B) B->SetLocalEulerAngles({0, A->EulerAngles().y + 180, 0});
  } else if (A && B) {
    A->SetLocalEulerAngles({0, B->EulerAngles().y + 180, 0});
  }
}

// Swaps the faces once the card is past edge-on. Going from A at 91 the value is 90, which
// ChangeCard turns into 270 for B. That lies outside the open range tested here, so the swap does
// not repeat.
void TweenFlipCards::CheckCardChange() {
  const float angle = CardAngle();
  if (!(angle > 90 && angle < 270)) return;
  ChangeCard((angle <= 180 && IsFront) || (angle > 180 && !IsFront) ? 90 : 270);
}

void TweenFlipCards::ChangeCard(float value) {
  IsFront = !IsFront;
  SetActive(CurrentCard, false);
  CurrentCard = IsFront ? A : B;
  if (!IsFront) value += 180;
  if (!CurrentCard) return;
  CurrentCard->SetEulerAngles({0, value, 0});
  SetActive(CurrentCard, true);
  // As last sibling the new face is drawn over the others.
  CurrentCard->SetSiblingIndex(CurrentCard->Parent() ? CurrentCard->Parent()->ChildCount() - 1 : 0);
  if (EffectParent) {
    // The effects move along because the other face is now inactive and would hide its children.
    EffectParent->SetParent(CurrentCard, Keep::Local);
    EffectParent->SetLocalPose({0, 8, 0}, kIdentity, kOne);
  }
}

// The one place that clears IsTween, so a path that sets the flag has to end here or the card
// stops responding.
void TweenFlipCards::OnTweenComplete() {
  SetActive(CommonEffectParent, false);
  IsTween = false;
}

void TweenFlipCards::SetTipsEffectShow(bool is_show) {
  if (NextTipsEffect) {
    // CheckTouch calls this every frame of a drag, so the effect starts only on the change to
    // shown and is not restarted while the card rests at its limit.
    if (is_show && !isShowTipsEffect) {
      NextTipsEffect->Clear();
      NextTipsEffect->Play();
    }
    if (!is_show) {
      for (const auto& emitter :
           NextTipsEffect->Object().GetComponents<ParticleEmitter>(SceneObject::Scope::Descendants)) {
        emitter->Stop();
      }
      NextTipsEffect->Stop();
    }
  }
  isShowTipsEffect = is_show;
}

void TweenFlipCards::SetCommonEffectPosition(SceneObject& effect) {
  if (!CurrentCard) return;
  float angle = CurrentCard->LocalEulerAngles().y;
  // A quarter turn sweeps the effect from x = -1000 at 0 degrees, through about 0 at 45, to about
  // 1000 at 90, where it stays up to 180. On the other side it runs from 1000 at 360 down to about
  // -1000 at 270.
  if (angle > 90 && angle <= 180) angle = 90;
  const float x = angle <= 180 ? 22.22f * angle - 1000 : 1000 - 22.22f * (360 - angle);
  effect.SetLocalPosition({x, 0, 0});
}

// A drag cut short by disabling is ended here. With m_flipType 1 the card settles as after a
// release; with 2 it goes back to face A.
void TweenFlipCards::OnDisable() {
  if (IsDrag) {
    IsDrag = false;
    if (m_flipType == 1) return OnReset();
  }
  if (m_flipType == 2) ResetCurrentCardToA();
}

void TweenFlipCards::ResetCurrentCardToA() {
  if (IsTween || !CurrentCard || CurrentCard == A) return;
  IsTween = true;
  DoCardRotate(180, kBackToFrontTime);
}

// Card fan

void CardMove::Init() {
  // Degrees between neighbouring cards: a screen 1080 wide gives 10.8.
  deltaAngle = static_cast<float>(Screen::Width()) / 100;
  UpdateChild();
}

void CardMove::UpdateChild() {
  InitSprites();
  InitData();
}

void CardMove::InitSprites() {
  cardcount = Object().ChildCount();
  // Integer division, so both five and six cards give 2. The card at this place sits exactly at
  // startAngle.
  halfSize = (cardcount - 1) / 2;
  sprites.clear();
  for (SceneObject* child : Object().Children()) sprites.emplace_back(child);
  for (int i = 0; i < std::ssize(sprites); ++i) {
    SetPosition(i, false);
    SetDeeps(i);
  }
}

void CardMove::SetPosition(int index, bool user_tweener) {
  const int n = static_cast<int>(sprites.size());
  if (!HasIndex(sprites, index) || !sprites[static_cast<size_t>(index)]) return;
  SceneObject& card = *sprites[static_cast<size_t>(index)];
  // The cards beyond those in the fan stack on its first place.
  const int slot = maxCount < n && index < n - maxCount ? n - maxCount : index;
  const float angle = glm::radians(startAngle + deltaAngle * static_cast<float>(slot - halfSize));
  Vector3 at(ItemInterval * std::cos(angle) + center.x, center.y, 0);
  if (slot == n - 1) at += Vector3(FirstCardXOffset, FirstCardYOffset, 0);
  // The front card, last in the list, is upright, and the stacked ones share a tilt of 40. Others
  // lean more the further back they are: of 8 cards, card 5 gets twice deltaRotZ.
  const float tilt = index == n - 1                         ? 0
                     : maxCount < n && index < n - maxCount ? 40
                                                            : deltaRotZ * static_cast<float>(n - 1 - index);
  if (!user_tweener) {
    card.SetLocalPosition(at);
    card.SetLocalRotation(Euler(0, 0, tilt));
    return;
  }
  Tween::LocalPosition(card, at, TweenTime);
  Tween::LocalRotation(card, Euler(0, 0, tilt), TweenTime);
}

// Matches the drawing order to the list, so the last card lies on top. Callers go up from 0,
// because placing a card then leaves those already placed undisturbed.
void CardMove::SetDeeps(int index) {
  if (HasIndex(sprites, index) && sprites[static_cast<size_t>(index)])
    sprites[static_cast<size_t>(index)]->SetSiblingIndex(index);
}

void CardMove::RightMove() {
  // Fewer than two cards have nothing to rotate, and on an empty list the iterator arithmetic
  // below would be invalid.
  if (IsTween || sprites.size() < 2) return;
  IsTween = true;
  // One timer as long as the tweens releases the fan, instead of a completion callback for each
  // card.
  TimerTask::NewTimer(TweenTime, 1, [self = Handle<CardMove>(this)](int) {
    if (self) self->IsTween = false;
  });
  // Sends the front card to the back: a, b, c becomes c, a, b.
  std::rotate(sprites.rbegin(), sprites.rbegin() + 1, sprites.rend());
  for (int i = 0; i < std::ssize(sprites); ++i) {
    SetPosition(i, true);
    SetDeeps(i);
  }
}

void CardMove::MoveEnd() {
  // The last child is the front card. Its name is stored before the action runs, so the action can
  // read it; an empty fan keeps the former name.
  if (Object().ChildCount() > 0) currentSelectName = Object().Child(Object().ChildCount() - 1).Name();
  if (MoveEndAction) MoveEndAction();
}

namespace {

// Nothing under the pointer lets input through. An object does so only if it or a parent carries a
// filter of this type.
bool PassesFilter(Handle<SceneObject> object) {
  if (!object) return true;
  const Handle<InputEventUIObjectFilter> filter = object->GetComponentInParent<InputEventUIObjectFilter>();
  return filter && filter->IsFilterType(InputEventUIObjectFilterType::UnlockFomula);
}

}  // namespace

bool CardMove::CheckUISceneObjectIsPass(int finger_id) const {
  Handle<SceneObject> under = UiEvents::ObjectUnder(finger_id);
  if (!under) under = UiEvents::Selected();
  return PassesFilter(under);
}

bool CardMove::CheckUISceneObjectIsPass() const { return PassesFilter(UiEvents::ObjectUnder(0)); }

void CardMove::Update() { CheckMouse(); }

void CardMove::CheckMouse() {
  const std::span<const Touch> touches = Input::Touches();
  if (!touches.empty() && !CheckUISceneObjectIsPass(touches[0].finger_id)) return;
  const Vector2 mouse = Input::MousePosition();
  // A press leads to TOUCH, enough movement to ADD, and release back to NUL. ADD matches neither
  // branch here, so one drag moves the fan at most once.
  if (fingerTouchState == FINGER::FINGER_STATE_TOUCH) {
    fingerCurrentX = mouse.x;
    fingerCurrentY = mouse.y;
    fingerSegmentX = fingerCurrentX - fingerBeginX;
    fingerSegmentY = fingerCurrentY - fingerBeginY;
    const float length = fingerSegmentX * fingerSegmentX + fingerSegmentY * fingerSegmentY;
    // Comparing squares saves the root. At a threshold of 54, a drag of 30 by 40 gives 2500
    // against 2916 and is too short, while 30 by 50 gives 3400 and counts.
    if (length > fingerActionSensitivity * fingerActionSensitivity) AddFingerAction();
  } else if (fingerTouchState == FINGER::FINGER_STATE_NUL && Input::WasMousePressed(0)) {
    fingerTouchState = FINGER::FINGER_STATE_TOUCH;
    fingerBeginX = mouse.x;
    fingerBeginY = mouse.y;
  }
  if (Input::WasMouseReleased(0)) fingerTouchState = FINGER::FINGER_STATE_NUL;

  timer += Time::Delta();
  const float wheel = Input::Scroll();
  // At most one wheel step in 0.2 seconds, so a quick spin does not set off a move every frame.
  if (wheel != 0 && timer > 0.2f) {
    timer = 0;
    if (wheel > 0) {
      LeftMove();
    } else {
      RightMove();
    }
  }
}

void CardMove::AddFingerAction() {
  // Set before the direction is known, so a mostly vertical drag is used up too, without moving
  // the fan.
  fingerTouchState = FINGER::FINGER_STATE_ADD;
  if (std::abs(fingerSegmentX) > std::abs(fingerSegmentY)) {
    fingerSegmentY = 0;
    if (fingerSegmentX > 0) {
      RightMove();
    } else {
      LeftMove();
    }
  } else {
    fingerSegmentX = 0;
  }
}

void CardMove::InitData() {
  fingerBeginX = fingerBeginY = fingerCurrentX = fingerCurrentY = fingerSegmentX = fingerSegmentY = 0;
  // A drag counts from a twentieth of the screen's width, 54 on a width of 1080.
  fingerActionSensitivity = static_cast<float>(Screen::Width()) * 0.05f;
}

// Button tween

void ButtonTweenZone::CreateHitZone() {
  SceneObject& zone = SceneObject::Create("ButtonTweenZone", Object());
  zone.SetLayer(Object().Layer());
  UiRect& rect = zone.AddComponent<UiRect>();
  zone.SetLocalPose(kZero, kIdentity, kOne);
  // The zone covers nothing until SetContentSize or SetHitZoneSize gives it a size.
  rect.SetSize({0, 0});
  zone.AddComponent<EmptyGraphic>();
  HitZoneTransform = rect;
}

void ButtonTweenZone::SetHitZoneSize(Vector2 size) {
  if (HitZoneTransform) HitZoneTransform->SetSize(size);
}

void ButtonTween::OnCreate() {
  // The resting scale is read once, here, and the other two derive from it. With scale 1 and a
  // TargetValue of 0.1 they are 1.1 and 0.9.
  mCurrentScale = Object().LocalScale();
  mScaleUpValue = mCurrentScale + TargetValue;
  mScaleDownValue = mCurrentScale - TargetValue;
  mButtonHitZone = Object().GetComponent<ButtonTweenZone>();
  if (!mButtonHitZone) {
    mButtonHitZone = Object().AddComponent<ButtonTweenZone>();
    mButtonHitZone->CreateHitZone();
  }
  if (mButtonHitZone->HitZoneTransform) {
    mCurrentContentSize = SetContentSize(mButtonHitZone->HitZoneTransform);
    // The zone grows as the button shrinks, so that it still covers the button's former size.
    mZoneScaleUpSize = mCurrentContentSize / (1 - TargetValue) + Vector2(1, 1);
  }
  WidgetEventListener& listener = *WidgetEventListener::Get(Object(), true);
  const Handle<ButtonTween> self(this);
  listener.onDown.Add({self, &ButtonTween::OnPointDownCallBack});
  listener.onUp.Add({self, &ButtonTween::OnPointUpCallBack});
  listener.onEnter.Add({self, &ButtonTween::OnEnterCallBack});
  listener.onExit.Add({self, &ButtonTween::OnExitCallBack});
}

// Lays the zone exactly over the button and returns the button's size, or zero if either rect is
// missing.
Vector2 ButtonTween::SetContentSize(Handle<UiRect> zone_rect) {
  const Handle<UiRect> own = Object().GetComponent<UiRect>();
  if (!zone_rect || !own) return {};
  const Vector2 size = own->Size();
  zone_rect->SetAnchors(own->AnchorMin(), own->AnchorMax());
  zone_rect->SetPivot(own->Pivot());
  zone_rect->SetSize(size);
  zone_rect->Object().SetLocalPosition(kZero);
  return size;
}

void ButtonTween::ScaleTo(const Vector3& scale) {
  Tween::Scale(Object(), scale, mDurationTime)->SetEase(mEaseType);
}

void ButtonTween::ZoneTo(const Vector2& size) {
  if (mButtonHitZone) mButtonHitZone->SetHitZoneSize(size);
}

void ButtonTween::OnPointDownCallBack(Handle<SceneObject>, int, Vector2) {
  if (!mIsEnableAni) return;
  ScaleTo(mScaleUpValue);
  ZoneTo(mCurrentContentSize);
}

void ButtonTween::OnPointUpCallBack(Handle<SceneObject>, int, Vector2) {
  if (!mIsEnableAni) return;
  ScaleTo(mCurrentScale);
  ZoneTo(mCurrentContentSize);
}

void ButtonTween::OnEnterCallBack(Handle<SceneObject>, int, Vector2) {
  if (!mIsEnableAni) return;
  // The zone is a child and shrinks with the button, so without the larger size a pointer near the
  // edge would end up outside it and set off an exit.
  ZoneTo(mZoneScaleUpSize);
  ScaleTo(mScaleDownValue);
}

void ButtonTween::OnExitCallBack(Handle<SceneObject>, int, Vector2) {
  if (!mIsEnableAni) return;
  ZoneTo(mCurrentContentSize);
  ScaleTo(mCurrentScale);
}

// Tween preview

void TweenPreView::OnEnable() {
  // Collected on each enabling, inactive objects included; what is added below later is not seen
  // until the next one.
  mTweenAniArr = Object().GetComponents<TweenAnimation>(SceneObject::Scope::Descendants, Inactive::Include);
  mParticle = Object().GetComponents<ParticleEmitter>(SceneObject::Scope::Descendants, Inactive::Include);
}

void TweenPreView::DORestartByIDWithObj() {
  for (const auto& animation : mTweenAniArr) {
    if (animation && animation->id == ID) animation->Restart();
  }
  // The ID selects animations only, so every collected emitter plays.
  if (!IsPlayParticle) return;
  for (const auto& particle : mParticle) {
    if (particle) particle->Play();
  }
}

// Emitters are left as they are; only animations with the ID go back to their start.
void TweenPreView::DORewindAllById() {
  for (const auto& animation : mTweenAniArr) {
    if (animation && animation->id == ID) animation->Rewind();
  }
}

}  // namespace qx
