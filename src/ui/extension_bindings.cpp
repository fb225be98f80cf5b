/*
 * Makes the UI components known to Lua. Each Bind function registers one group of classes with the
 * members that scripts may use, and RegisterUiExtensions runs the groups in turn. Members are
 * mostly bound by pointer; a lambda stands in where one Lua name serves two argument lists. The
 * strings are the names scripts see, so a C++ member can be renamed freely as long as its string
 * stays.
 */
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_layout.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/camera.h"
#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "interaction/interactive_monitor_data.h"
#include "ui/anim/ui_animation_controller.h"
#include "ui/color/color_disk_picker.h"
#include "ui/effects/detent.h"
#include "ui/effects/ui_dissolve.h"
#include "ui/extend/lua_extends.h"
#include "ui/extend/slider_extend.h"
#include "ui/extend/text_extends.h"
#include "ui/select_image_proxy.h"
#include "ui/tween/tween_widgets.h"
#include "ui/world/bind_scene_obj_pos.h"
#include "ui/world/custom_components_tool.h"
#include "ui/world/float_up.h"
#include "ui/world/hit_feedback.h"
#include "ui/world/scene_object_move.h"

namespace qx {
namespace {

void BindWorldUi() {
  using Tool = CustomComponentsTool;
  // A module holds functions that are called without an object. GetUIPosByWorldPos is entered
  // twice, once with three arguments and once with four that begin with the canvas. The address of
  // an overloaded function does not say which version is meant, so each lambda spells out its
  // parameters and lets the call choose.
  lua::Module("CustomComponentsTool")
      .Static("CheckUnitToTargetPosResist", &Tool::CheckUnitToTargetPosResist)
      .Static("CheckClientObjToTargetPosResist", &Tool::CheckClientObjToTargetPosResist)
      .Static("GetUIPosByWorldPos",
              [](Handle<Camera> camera, Handle<UiRect> canvas, const Vector3& world) {
                return Tool::GetUIPosByWorldPos(camera, canvas, world);
              })
      .Static("GetUIPosByWorldPos",
              [](Handle<Canvas> canvas, Handle<Camera> camera, Handle<UiRect> root, const Vector3& world) {
                return Tool::GetUIPosByWorldPos(canvas, camera, root, world);
              })
      .Static("GetScaleValue", &Tool::GetScaleValue);
  // Only the type's name is registered; none of its own members is offered to scripts here.
  lua::Class<InteractiveEffectLifeBarScale>("InteractiveEffectLifeBarScale");

  using Bind = BindSceneObjPosComponent;
  // The alias shortens the member pointers below and has no effect on scripts, which know the
  // class by the string.
  lua::Class<Bind>("BindSceneObjPosComponent")
      .Method("Init", &Bind::Init)
      .Method("SetResistChangeCallBack", &Bind::SetResistChangeCallBack)
      .Method("SetLimitPosChangeCallBack", &Bind::SetLimitPosChangeCallBack)
      .Method("SetMaxDisChangeCallBack", &Bind::SetMaxDisChangeCallBack)
      .Method("BindUnitPos", &Bind::BindUnitPos)
      .Method("BindClientObjPos", &Bind::BindClientObjPos)
      .Method("BindTransformPos", &Bind::BindTransformPos)
      .Method("BindWorldPos", &Bind::BindWorldPos)
      .Method("UnBindPos", &Bind::UnBindPos)
      .Field("CurrentClientObjectData", &Bind::CurrentClientObjectData);

  // PlayLerpAnim takes either the end value alone or the start and the end. The start comes first
  // in the longer form, so the single argument of the short form is not the first one of the long
  // form.
  lua::Class<BeHitHPAnimComponent>("BeHitHPAnimComponent")
      .Method("PlayLerpAnim", [](BeHitHPAnimComponent& self, float to) { self.PlayLerpAnim(to); })
      .Method("PlayLerpAnim",
              [](BeHitHPAnimComponent& self, float from, float to) { self.PlayLerpAnim(from, to); })
      .Method("PlayLerpAnimExecute", &BeHitHPAnimComponent::PlayLerpAnimExecute)
      .Method("StopAnim", &BeHitHPAnimComponent::StopAnim);
  lua::Class<BeHitItemComponent>("BeHitItemComponent")
      .Method("Init", &BeHitItemComponent::Init)
      .Method("InitIcon", &BeHitItemComponent::InitIcon);
  lua::Class<SceneObjectMove>("SceneObjectMove")
      .Method("Init", &SceneObjectMove::Init)
      .Method("Open", &SceneObjectMove::Open)
      .Method("Close", &SceneObjectMove::Close);

  // IsFollow is a property with a getter and a setter: assigning it from a script goes through
  // SetIsFollow and does not write a member directly.
  lua::Class<FloatUp>("FloatUp")
      .Method("Init", &FloatUp::Init)
      .Method("BindUnitPos", &FloatUp::BindUnitPos)
      .Method("UnBindUnitPos", &FloatUp::UnBindUnitPos)
      .Property("IsFollow", &FloatUp::IsFollow, &FloatUp::SetIsFollow);
}

void BindAnimation() {
  // The only type in these bindings with a constructor entered: scripts can make one without
  // arguments.
  lua::Class<DurationTimeData>("DurationTimeData").New<>();
  // The three properties are given an accessor but no setter, unlike IsFollow of FloatUp, so they
  // are entered for reading. AnimationId and IsPlaying are entered as fields.
  lua::Class<UIAnimationPlayer>("UIAnimationPlayer")
      .Property("ParameterName", &UIAnimationPlayer::ParameterName)
      .Property("ExitBoolName", &UIAnimationPlayer::ExitBoolName)
      .Property("AnimationDuration", &UIAnimationPlayer::AnimationDuration)
      .Field("AnimationId", &UIAnimationPlayer::AnimationId)
      .Field("IsPlaying", &UIAnimationPlayer::IsPlaying);
  using Controller = UIAnimationController;
  // The two forms of Play differ from the second argument on: a duration in the short one, an
  // event id in the long one, where the duration comes third. Both lambdas return the result of
  // the C++ call, so scripts get it whichever form they use. GetAnimationNameComplete is static
  // and needs no controller.
  lua::Class<Controller>("UIAnimationController")
      .Method("Play",
              [](Controller& self, const std::string& name, float duration,
                 UIAnimationPlayedEventHandler on_played) { return self.Play(name, duration, on_played); })
      .Method("Play",
              [](Controller& self, const std::string& name, const std::string& event_id, float duration,
                 UIAnimationPlayedEventHandler on_played, bool on_reset_is_call_back) {
                return self.Play(name, event_id, duration, on_played, on_reset_is_call_back);
              })
      .Method("PlayToComplete", &Controller::PlayToComplete)
      .Static("GetAnimationNameComplete", &Controller::GetAnimationNameComplete)
      .Field("Playing", &Controller::Playing);
}

void BindExtensions() {
  // Scripts are given the setters only. The current and target alpha, the speed and the curve are
  // not entered, so a script names a target and leaves the steps towards it to the component. The
  // image fill below is bound in the same way.
  lua::Class<UICanvasGroupExtend>("UICanvasGroupExtend")
      .Method("SetAlpha", &UICanvasGroupExtend::SetAlpha)
      .Method("SetAlphaSlow", &UICanvasGroupExtend::SetAlphaSlow);
  lua::Class<UIImageLuaExtend>("UIImageLuaExtend")
      .Method("SetFillAmount", &UIImageLuaExtend::SetFillAmount)
      .Method("SetFillAmountSlow", &UIImageLuaExtend::SetFillAmountSlow)
      .Method("SetFillAmountSlowByStart", &UIImageLuaExtend::SetFillAmountSlowByStart)
      .Method("CloseSlowFill", &UIImageLuaExtend::CloseSlowFill);
  // The arguments are the whole target, the speed per second and a callback without arguments, in
  // that order.
  lua::Class<UITextLuaExtend>("UITextLuaExtend")
      .Method("LerpSetTargetValue", &UITextLuaExtend::LerpSetTargetValue);
  // Init is public in C++ but not entered here, so scripts drive the writer through SetStrAndTime
  // alone.
  lua::Class<TextTypeWriter>("TextTypeWriter").Method("SetStrAndTime", &TextTypeWriter::SetStrAndTime);
  // The best-fit switch and limits are declared to reflection, not to Lua, so they are set in the
  // data of a template and not through this binding.
  lua::Class<ShrinkText>("ShrinkText");
  // The count is in UTF-16 units, while Lua's own length operator counts bytes. One CJK ideograph
  // such as U+4E00 is 1 here and 3 in a UTF-8 string, so the two must not be compared.
  lua::Class<InputFieldExtend>("InputFieldExtend").Method("GetLength", &InputFieldExtend::GetLength);
  lua::Class<InputFocusPaste>("InputFocusPaste");
  lua::Class<InputValidate>("InputValidate");
  lua::Class<PinchZoom>("PinchZoom");
  lua::Class<Propertyobserver>("Propertyobserver");
  // This one is an engine class, entered here so that scripts can ask for a layout themselves.
  lua::Class<UiHorizontalLayout>("UiHorizontalLayout").Method("LayOut", &UiHorizontalLayout::LayOut);
  lua::Class<SelectImageProxy>("SelectImageProxy")
      .Method("UpdateTipsAction", &SelectImageProxy::UpdateTipsAction)
      .Method("NativeFillTexture", &SelectImageProxy::NativeFillTexture)
      .Method("ResetFileItemInfos", &SelectImageProxy::ResetFileItemInfos);
  lua::Class<Detent>("Detent")
      .Method("Init", &Detent::Init)
      .Method("DrawLength", &Detent::DrawLength)
      .Method("AddForce", &Detent::AddForce)
      .Method("ChangeSingleGravityScale", &Detent::ChangeSingleGravityScale)
      .Method("Clear", &Detent::Clear)
      .Field("CurrentPointCount", &Detent::CurrentPointCount);
  lua::Class<DetentManager>("DetentManager");
  lua::Class<UIDefaultDissolve>("UIDefaultDissolve")
      .Method("CalculateMaxDistance", &UIDefaultDissolve::CalculateMaxDistance);

  // The callback can be set through the method or through the field. Both write the same member,
  // so the later one replaces the earlier. The two drag handlers have empty bodies in this class,
  // and calling them from a script does nothing.
  lua::Class<SliderExtend>("SliderExtend")
      .Method("OnPointerDown", &SliderExtend::OnPointerDown)
      .Method("OnPointerUp", &SliderExtend::OnPointerUp)
      .Method("OnEndDrag", &SliderExtend::OnEndDrag)
      .Method("OnBeginDrag", &SliderExtend::OnBeginDrag)
      .Method("SetOnPointUpDelegate", &SliderExtend::SetOnPointUpDelegate)
      .Field("OnPointUpDelegate", &SliderExtend::OnPointUpDelegate);
  // Init sets both callbacks together, the one for the beginning first. A second call replaces
  // both, and an empty one silences its end of the drag, as the handlers test before they call.
  lua::Class<SliderCommonExtend>("SliderCommonExtend").Method("Init", &SliderCommonExtend::Init);
}

void BindColorPickers() {
  lua::Class<UIDragBase>("UIDragBase")
      .Method("InitDragBase", &UIDragBase::InitDragBase)
      .Method("OnBeginDrag", &UIDragBase::OnBeginDrag)
      .Method("OnDrag", &UIDragBase::OnDrag)
      .Method("OnEndDrag", &UIDragBase::OnEndDrag);
  // No base class is named to the binder in these calls, so what a type offers is listed on the
  // type itself. That is why AwakeColorPicker, UpdateImageShow and SetPickerImageShow appear again
  // under UIColorPickerWithSlider. A member added to one picker has to be entered for the other as
  // well if scripts need it there.
  lua::Class<UIColorPicker>("UIColorPicker")
      .Method("AwakeColorPicker", &UIColorPicker::AwakeColorPicker)
      .Method("UpdateImageShow", &UIColorPicker::UpdateImageShow)
      .Method("SetPickerImageShow", &UIColorPicker::SetPickerImageShow)
      .Method("SetDefaultColorPicker", &UIColorPicker::SetDefaultColorPicker)
      .Method("GetColorByValue", &UIColorPicker::GetColorByValue)
      .Method("OnPointerDown", &UIColorPicker::OnPointerDown)
      .Method("OnPointerUp", &UIColorPicker::OnPointerUp);
  using SliderPicker = UIColorPickerWithSlider;
  lua::Class<SliderPicker>("UIColorPickerWithSlider")
      .Method("AwakeColorPicker", &SliderPicker::AwakeColorPicker)
      .Method("UpdateSliderArea", &SliderPicker::UpdateSliderArea)
      .Method("UpdateSliderValue", &SliderPicker::UpdateSliderValue)
      .Method("PickColor", &SliderPicker::PickColor)
      .Method("UpdateImageShow", &SliderPicker::UpdateImageShow)
      .Method("SetCurrentPickerPadding", &SliderPicker::SetCurrentPickerPadding)
      .Method("SetPickerImageShow", &SliderPicker::SetPickerImageShow);
  lua::Class<ColorDiskBase>("ColorDiskBase")
      .Method("InitColorDiskPicker", &ColorDiskBase::InitColorDiskPicker)
      .Method("AddColorDiskColor", &ColorDiskBase::AddColorDiskColor)
      .Method("AddColorPickerPadding", &ColorDiskBase::AddColorPickerPadding);
  using Disk = UIColorDiskPicker;
  // The property is called mColorPicker here but ColorPicker on the variant with a slider below,
  // so a script cannot use one name for both.
  lua::Class<Disk>("UIColorDiskPicker")
      .Method("AwakeColorDiskPicker", &Disk::AwakeColorDiskPicker)
      .Method("SetDefaultColorPicker", &Disk::SetDefaultColorPicker)
      .Method("GetColorByParam", &Disk::GetColorByParam)
      .Method("GetColorPickerValue", &Disk::GetColorPickerValue)
      .Method("SetDragBeginCallBack", &Disk::SetDragBeginCallBack)
      .Method("SetDragEndEventCallBack", &Disk::SetDragEndEventCallBack)
      .Property("mColorPicker", &Disk::GetColorPicker, &Disk::SetColorPicker);
  using SliderDisk = UIColorDiskPickerWithSlider;
  // The getter is entered twice, as a method and as the reading half of the property, so both ways
  // give the same picker.
  lua::Class<SliderDisk>("UIColorDiskPickerWithSlider")
      .Method("AwakeColorDiskPicker", &SliderDisk::AwakeColorDiskPicker)
      .Method("SetDefaultColorPicker", &SliderDisk::SetDefaultColorPicker)
      .Method("GetColorByParam", &SliderDisk::GetColorByParam)
      .Method("GetColorPickerValue", &SliderDisk::GetColorPickerValue)
      .Method("GetUIColorPicker", &SliderDisk::GetUIColorPicker)
      .Property("ColorPicker", &SliderDisk::GetUIColorPicker, &SliderDisk::SetColorPicker);
}

void BindTweenWidgets() {
  using Flip = TweenFlipCards;
  lua::Class<Flip>("TweenFlipCards")
      .Method("BtnClick", &Flip::BtnClick)
      .Method("InitTouchEnterCallBack", &Flip::InitTouchEnterCallBack)
      .Method("SetFlipType", &Flip::SetFlipType)
      .Method("OnBeginDrag", &Flip::OnBeginDrag)
      .Method("OnDrag", &Flip::OnDrag)
      .Method("OnEndDrag", &Flip::OnEndDrag)
      .Method("OnPointerDown", &Flip::OnPointerDown);
  // CheckUISceneObjectIsPass can be called with a finger number or with nothing. The lambda
  // without one leaves it to the C++ side what is checked then.
  lua::Class<CardMove>("CardMove")
      .Method("Init", &CardMove::Init)
      .Method("UpdateChild", &CardMove::UpdateChild)
      .Method("LeftMove", &CardMove::LeftMove)
      .Method("RightMove", &CardMove::RightMove)
      .Method("MoveEnd", &CardMove::MoveEnd)
      .Method("CheckUISceneObjectIsPass",
              [](CardMove& self, int finger) { return self.CheckUISceneObjectIsPass(finger); })
      .Method("CheckUISceneObjectIsPass", [](CardMove& self) { return self.CheckUISceneObjectIsPass(); })
      .Field("currentSelectName", &CardMove::currentSelectName)
      .Field("MoveEndAction", &CardMove::MoveEndAction);
  // The size comes as one vector or as a width and a height, so a script with two plain numbers
  // need not build a vector.
  lua::Class<ButtonTweenZone>("ButtonTweenZone")
      .Method("CreateHitZone", &ButtonTweenZone::CreateHitZone)
      .Method("SetHitZoneSize", [](ButtonTweenZone& self, Vector2 size) { self.SetHitZoneSize(size); })
      .Method("SetHitZoneSize",
              [](ButtonTweenZone& self, float width, float height) { self.SetHitZoneSize(width, height); });
  lua::Class<ButtonTween>("ButtonTween").Method("SetContentSize", &ButtonTween::SetContentSize);
  // Lua tells upper from lower case, and the two names differ in it: "ID" in the first, "Id" in
  // the second. Scripts must spell each as it stands.
  lua::Class<TweenPreView>("TweenPreView")
      .Method("DORestartByIDWithObj", &TweenPreView::DORestartByIDWithObj)
      .Method("DORewindAllById", &TweenPreView::DORewindAllById);
}

}  // namespace

// Scripts find these classes only once this has run. The groups register different names, so none
// of them replaces an entry of another.
void RegisterUiExtensions() {
  BindTweenWidgets();
  BindColorPickers();
  BindWorldUi();
  BindAnimation();
  BindExtensions();
}

}  // namespace qx
