#pragma once

#include "engine/canvas/ui_events.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/lua/value.h"
#include "engine/tween/tween.h"

namespace qx {

class ParticleEmitter;
class TweenAnimation;
class UiRect;

// A card with two faces that the player turns by dragging sideways or flips by a button. A drag released at
// its limit flips the card; any other springs back.
class TweenFlipCards : public Component, public DragHandler, public PressHandler {
 public:
  void BtnClick();
  void InitTouchEnterCallBack(lua::Value func) { OnTouchEnterCallBack = std::move(func); }
  // 1: disabling ends a drag as a release does; 2: disabling turns the card back to A.
  void SetFlipType(int flip_type) { m_flipType = flip_type; }

  void OnBeginDrag(PointerEvent& event_data) override;
  void OnDrag(PointerEvent&) override {}
  void OnEndDrag(PointerEvent& event_data) override;
  void OnPointerDown(PointerEvent& event_data) override;
  void OnPointerUp(PointerEvent&) override {}

  void OnStart() override;
  void Update() override;
  void OnDisable() override;

  Handle<SceneObject> A, B;  // Front and back.
  float DurTime = 2;         // Seconds of a button's flip.
  float NextAngle = 30;      // Degrees that a drag may turn the card.
  float TouchSpeed = 1;      // Degrees a pixel.
  Handle<SceneObject> EffectParent;
  Handle<ParticleEmitter> NextTipsEffect;
  Handle<SceneObject> CommonEffect1, CommonEffect2;
  Handle<SceneObject> CommonEffectParent;

  bool IsTween = false, IsDrag = false;
  bool IsFront = true;
  Handle<SceneObject> CurrentCard;

 private:
  void CheckTouch();
  void SetCommonEffectPosition(SceneObject& effect);
  void ResetCurrentCardToA();
  void OnReset();
  void OnEnter();
  void DoCardRotate(float value, float time);
  void SetTipsEffectShow(bool is_show);
  void CheckCardChange();
  void ChangeCard(float value);
  void OnResetToZero();
  void OnRotateUpdate(float);
  void OnTweenComplete();
  float CardAngle() const;

  lua::Value OnTouchEnterCallBack;
  int m_flipType = 1;
  float PressTime = 0, LastTouchX = 0;
  bool isShowTipsEffect = false, doCardRotateStartIsFront = true;
};

enum class FINGER { FINGER_STATE_NUL, FINGER_STATE_TOUCH, FINGER_STATE_ADD };

// A fan of the object's children, the last in front, that turns to the next card on a swipe or the wheel.
class CardMove : public Component {
 public:
  void Init();
  void UpdateChild();
  // Nothing turns that way.
  void LeftMove() {}
  // The front card goes to the back, and the one behind it comes to the front.
  void RightMove();
  void MoveEnd();
  // Whether a press of that finger over the interface may still swipe the fan.
  bool CheckUISceneObjectIsPass(int finger_id) const;
  bool CheckUISceneObjectIsPass() const;

  void Update() override;

  std::string currentSelectName;
  Vector2 center;
  float ItemInterval = 400;  // Radius.
  float deltaRotZ = 10;      // Degrees of tilt between cards.
  float FirstCardXOffset = 200, FirstCardYOffset = -20;
  float TweenTime = 0.2f;  // Seconds.
  int maxCount = 5;        // Cards in the fan; the rest stack behind.
  float mouseSpeed = 1;
  Callback<void()> MoveEndAction;

  std::vector<Handle<SceneObject>> sprites;
  int cardcount = 0, halfSize = 0;
  float startAngle = -90, deltaAngle = 20;
  float fingerActionSensitivity = 0;
  float fingerBeginX = 0, fingerBeginY = 0, fingerCurrentX = 0, fingerCurrentY = 0;
  float fingerSegmentX = 0, fingerSegmentY = 0;
  FINGER fingerTouchState = FINGER::FINGER_STATE_NUL;
  bool IsTween = false;
  float timer = 0;

 private:
  void InitSprites();
  void SetPosition(int index, bool user_tweener);
  void SetDeeps(int index);
  void CheckMouse();
  void AddFingerAction();
  void InitData();
};

// The hit area of a ButtonTween, which grows while its button shrinks so that the pointer stays on it.
class ButtonTweenZone : public Component {
 public:
  // Takes the pointer and draws nothing.
  class EmptyGraphic : public UiGraphic {
   public:
    void Paint(UiPainter&, const Rect&) override {}
  };

  void CreateHitZone();
  void SetHitZoneSize(Vector2 size);
  void SetHitZoneSize(float width, float hight) { SetHitZoneSize({width, hight}); }

  Handle<UiRect> HitZoneTransform;
};

// Shrinks a button while the pointer is over it and grows it while it is pressed.
class ButtonTween : public Component {
 public:
  Vector2 SetContentSize(Handle<UiRect> zone_rect);
  void OnPointDownCallBack(Handle<SceneObject> go, int finger_id, Vector2 position);
  void OnPointUpCallBack(Handle<SceneObject> go, int finger_id, Vector2 position);
  void OnEnterCallBack(Handle<SceneObject> go, int finger_id, Vector2 position);
  void OnExitCallBack(Handle<SceneObject> go, int finger_id, Vector2 position);

  void OnCreate() override;

  bool mIsEnableAni = true;
  float TargetValue = 0.1f;     // Of the scale.
  float mDurationTime = 0.15f;  // Seconds.
  Ease mEaseType = Ease::OutQuad;

 private:
  void ScaleTo(const Vector3& scale);
  void ZoneTo(const Vector2& size);

  Vector3 mCurrentScale = kOne, mScaleUpValue = kOne, mScaleDownValue = kOne;
  Handle<ButtonTweenZone> mButtonHitZone;
  Vector2 mCurrentContentSize, mZoneScaleUpSize;
};

// Plays again, or winds back, the tween animations and particles below it that share its id.
class TweenPreView : public Component {
 public:
  void DORestartByIDWithObj();
  void DORewindAllById();

  void OnEnable() override;

  std::vector<Handle<TweenAnimation>> mTweenAniArr;
  std::vector<Handle<ParticleEmitter>> mParticle;
  std::string ID;
  bool IsPlayParticle = false;
};

}  // namespace qx
