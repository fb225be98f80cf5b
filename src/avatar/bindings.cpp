/*
 * Makes the avatar classes available to Lua. RegisterAvatar runs one function for each group:
 * model lists, assembly, face, creation screen, its widgets and face meshes. Each ties a name used
 * by scripts to a C++ member, and the text in quotes is what scripts depend on, so renaming a C++
 * member is harmless to them while changing the text is not. Scripts can construct only the
 * classes that list New; objects of the others have to be handed to them.
 */
#include "units/bindings/bindings.h"
#include "avatar/avatar_visual.h"
#include "avatar/bake_blend_shape.h"
#include "avatar/bone_binder.h"
#include "avatar/create_role_helper.h"
#include "avatar/create_role_ik.h"
#include "avatar/creation/create_role_pickers.h"
#include "avatar/creation/cross_drag.h"
#include "avatar/creation/irr_color_block.h"
#include "avatar/face_assets.h"
#include "avatar/face_util.h"
#include "avatar/head_icon_manager.h"
#include "avatar/model_info.h"
#include "engine/animation/animator.h"
#include "engine/animation/state_chart.h"
#include "engine/canvas/canvas.h"
#include "engine/graphics/material.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/graphics/skinned_mesh_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/lua/binder.h"
#include "units/unit_base.h"

namespace qx {
namespace {

using Object = Handle<SceneObject>;

// Scripts fill a list of models here, by appending, by index or through the light's own method.
// get_Item and set_Item are plain methods that scripts call by those names.
void BindModelLists() {
  using List = CreateUnitModelInfoCollection;
  // The properties have a getter but no setter, so scripts can read the root, the counts and the
  // light, but change them only through the methods.
  lua::Class<List>("CreateUnitModelInfoCollection")
      .New<>()
      .Method("Add", &List::Add)
      .Method("AddInfo", &List::AddInfo)
      .Method("SetLightInfo", &List::SetLightInfo)
      .Method("get_Item", &List::Get)
      .Method("set_Item", &List::Set)
      .Method("Remove", &List::Remove)
      .Method("RemoveAt", &List::RemoveAt)
      .Method("MoveNext", &List::MoveNext)
      .Method("Reset", &List::Reset)
      .Property("Count", &List::Count)
      .Property("Current", &List::Current)
      .Property("RootModelInfo", [](List& list) { return list.RootModelInfo; })
      .Property("PartModelCount", [](List& list) { return list.PartModelCount; })
      .Property("LightModelPath", [](List& list) { return list.LightModelPath; })
      .Property("LightPosition", [](List& list) { return list.LightPosition; });
}

void BindAssembly() {
  // Naming UnitVisualBase as the base lets an AvatarVisual be used where a script's call expects
  // the base. LoadAvatar is not listed: scripts can change the parts of an avatar, but the
  // assembly is started from C++. Both part methods are registered twice under one name, so the
  // argument decides: an object or a path to add, an object or a slot number to remove. The
  // function given to InitBakeBlendShape runs later, not within the call.
  lua::Class<AvatarVisual, UnitVisualBase>("AvatarVisual")
      .Property("IsAvatarValid", &AvatarVisual::IsAvatarValid)
      .Method("AddNewAvatarPart", Overloaded<void(Object)>(&AvatarVisual::AddNewAvatarPart))
      .Method("AddNewAvatarPart", Overloaded<void(const std::string&)>(&AvatarVisual::AddNewAvatarPart))
      .Method("RemoveAvatarPart", Overloaded<void(Object)>(&AvatarVisual::RemoveAvatarPart))
      .Method("RemoveAvatarPart", Overloaded<void(int)>(&AvatarVisual::RemoveAvatarPart))
      .Method("SetZoomBoneValue", &AvatarVisual::SetZoomBoneValue)
      .Method("InitBakeBlendShape", &AvatarVisual::InitBakeBlendShape)
      .Field("m_AtlasMaxWidth", &AvatarVisual::m_AtlasMaxWidth)
      .Field("m_AtlasMaxHeight", &AvatarVisual::m_AtlasMaxHeight);

  // "Start" leads to OnStart, so search for the C++ name when following a script's call. Owner is
  // bound as a field, and assigning it does not go through BindOwner. TakeOnPart and TakeOffPart
  // are the same methods that AvatarVisual uses, but a script calling them here bypasses the
  // release of a part that could not be worn.
  lua::Class<BoneBinder>("BoneBinder")
      .Field("Owner", &BoneBinder::Owner)
      .Method("Start", &BoneBinder::OnStart)
      .Method("BindOwner", &BoneBinder::BindOwner)
      .Method("InitAvatarBoneBinder", &BoneBinder::InitAvatarBoneBinder)
      .Method("IsInitPartReady", &BoneBinder::IsInitPartReady)
      .Method("Reset", &BoneBinder::Reset)
      .Method("TakeOnPart", Overloaded<void(Object)>(&BoneBinder::TakeOnPart))
      .Method("TakeOffPart", Overloaded<void(Object)>(&BoneBinder::TakeOffPart))
      .Method("TakeOffPart", Overloaded<void(int)>(&BoneBinder::TakeOffPart))
      .Method("SetZoomBoneValue", &BoneBinder::SetZoomBoneValue)
      .Method("UseLod", &BoneBinder::UseLod);
}

void BindFace() {
  using Face = BakeBlendShape;
  // The enum gives scripts the values that UpdateDecal and UpdateEyeAbout take as their first
  // argument.
  lua::Enum<PartType>("PartType");
  // Scripts can only create a face asset and pass it on to UpdateFaceAssets; its own methods are
  // not bound. It has to be set before Init, which logs an error and stops without one.
  lua::Class<FaceAssets>("FaceAssets").New<>();
  // GetBlendShapeInfo is left out, so no script holds a pointer into the list of entries, which
  // moves when parts change. The data fields are left out too: scripts change build and skin
  // through methods that also update the meshes. For the bones, the overload with an id and a
  // value stores one feature, and the one without arguments moves them, so several features can be
  // set before a single update.
  lua::Class<Face>("BakeBlendShape")
      .Method("Init", &Face::Init)
      .Method("ResetBakeBlend", &Face::ResetBakeBlend)
      .Method("UpdateFaceAssets", &Face::UpdateFaceAssets)
      .Method("InitBlendShapeInfo", &Face::InitBlendShapeInfo)
      .Method("AddAndUpdateBlendShapeInfo", &Face::AddAndUpdateBlendShapeInfo)
      .Method("ClearUselessPart", &Face::ClearUselessPart)
      .Method("UpdateFaceBones", Overloaded<void()>(&Face::UpdateFaceBones))
      .Method("UpdateFaceBones", Overloaded<void(int, float)>(&Face::UpdateFaceBones))
      .Method("GetCurrentBonesValue", &Face::GetCurrentBonesValue)
      .Method("InitFaceBone", &Face::InitFaceBone)
      .Method("GetFaceAssetsData", &Face::GetFaceAssetsData)
      .Method("UpdateFatThinFactor", &Face::UpdateFatThinFactor)
      .Method("UpdateBaseColor", &Face::UpdateBaseColor)
      .Method("ApplyHairColor", &Face::ApplyHairColor)
      .Method("ApplyHairColorAtColorString", &Face::ApplyHairColorAtColorString)
      .Method("GetCurrentHairColorAtIndex", &Face::GetCurrentHairColorAtIndex)
      .Method("GetCurrentHairColor", &Face::GetCurrentHairColor)
      .Method("UpdateDecal", &Face::UpdateDecal)
      .Method("ApplySkinDecalAlpha", &Face::ApplySkinDecalAlpha)
      .Method("QuitSkinDecalAlpha", &Face::QuitSkinDecalAlpha)
      .Method("UpdateDecalAlphaByValue", &Face::UpdateDecalAlphaByValue)
      .Method("UpdateEyeAbout", &Face::UpdateEyeAbout)
      .Method("SetHeadNewMaterial", &Face::SetHeadNewMaterial)
      .Method("ReplaceHeadEffect", &Face::ReplaceHeadEffect)
      .Method("UpdateHeadAnimatorController", &Face::UpdateHeadAnimatorController)
      .Method("UpdateRootAnimatorController", &Face::UpdateRootAnimatorController)
      .Method("PlayRoleAnimation", &Face::PlayRoleAnimation)
      .Method("GetAnimationClipTime", &Face::GetAnimationClipTime)
      .Method("UpdateCameraPoint", &Face::UpdateCameraPoint);
}

void BindCreationScreen() {
  using Helper = CreateRoleHelper;
  // Static entries are called on the class itself and need no instance, although New is offered as
  // well. ToHtmlStringRGB returns its digits without "#", as GetCurrentHairColor shows by adding
  // the sign itself.
  lua::Class<Helper>("CreateRoleHelper")
      .New<>()
      .Static("SetCopyBuffer", &Helper::SetCopyBuffer)
      .Static("TryParseHtmlString", &Helper::TryParseHtmlString)
      .Static("ToHtmlStringRGB", &Helper::ToHtmlStringRGB)
      .Static("ToHtmlStringRGBA", &Helper::ToHtmlStringRGBA)
      .Static("Encrypt", &Helper::Encrypt)
      .Static("Decrypt", &Helper::Decrypt);

  // Has static functions only, so scripts use it without ever holding an object.
  lua::Class<HeadIconManager>("HeadIconManager")
      .Static("Init", &HeadIconManager::Init)
      .Static("GetHeadIcon", &HeadIconManager::GetHeadIcon)
      .Static("CaptureCamera", &HeadIconManager::CaptureCamera);

  // Bound without New: a script works on an instance it was given, and can set the target and
  // switch the effect on or off separately.
  lua::Class<CreateRoleIK>("CreateRoleIK")
      .Method("SetLookObj", &CreateRoleIK::SetLookObj)
      .Method("SetIKActive", &CreateRoleIK::SetIKActive);
}

void BindCreationWidgets() {
  using Slider = CreateRoleSlider;
  // The pointer and drag handlers are bound so that scripts can call them as well. The delegates
  // are fields: a script assigns its function to them directly, and a new assignment replaces the
  // one before.
  lua::Class<Slider>("CreateRoleSlider")
      .Method("OnPointerDown", &Slider::OnPointerDown)
      .Method("OnPointerUp", &Slider::OnPointerUp)
      .Method("OnBeginDrag", &Slider::OnBeginDrag)
      .Method("OnEndDrag", &Slider::OnEndDrag)
      .Field("OnSaveDataDelegate", &Slider::OnSaveDataDelegate)
      .Field("SliderLocalizedDelegate", &Slider::SliderLocalizedDelegate)
      .Field("SliderPlayRoleActionStopCallBack", &Slider::SliderPlayRoleActionStopCallBack)
      .Field("DragLight", &Slider::DragLight);

  using SliderPicker = CreateRoleColorPickerWithSlider;
  // Here the listeners are set through methods instead of fields, so scripts can set them but not
  // read them back.
  lua::Class<SliderPicker>("CreateRoleColorPickerWithSlider")
      .Method("SetHairColorDelegateListener", &SliderPicker::SetHairColorDelegateListener)
      .Method("SetResumeColorDelegateListener", &SliderPicker::SetResumeColorDelegateListener)
      .Method("SetRecordDelegateListener", &SliderPicker::SetRecordDelegateListener)
      .Method("UpdateImageShow", &SliderPicker::UpdateImageShow);

  using DragPicker = CreateRoleColorPickerWithDrag;
  // Scripts say OnPointerDown and OnPointerUp, but the calls arrive at PressPicker and
  // ReleasePicker. Two of the callbacks are plain fields, while the record listener has a setter
  // method, so the ways of hooking in differ within one class.
  lua::Class<DragPicker>("CreateRoleColorPickerWithDrag")
      .Method("UpdateImageShow", &DragPicker::UpdateImageShow)
      .Method("OnPointerDown", &DragPicker::PressPicker)
      .Method("OnPointerUp", &DragPicker::ReleasePicker)
      .Method("SetRecordDelegateListener", &DragPicker::SetRecordDelegateListener)
      .Field("SetHairColorAction", &DragPicker::SetHairColorAction)
      .Field("ResumeColorPickerAction", &DragPicker::ResumeColorPickerAction);

  using SliderDisk = CreateRoleDiskPickerWithSlider;
  // The picker that belongs to the disk is reached through mPickerWithSlider, and the methods
  // bound for that class are then called on it.
  lua::Class<SliderDisk>("CreateRoleDiskPickerWithSlider")
      .Method("AwakeColorDiskPicker", &SliderDisk::AwakeColorDiskPicker)
      .Method("GetColorByParam", &SliderDisk::GetColorByParam)
      .Method("SetDefaultColorPicker", &SliderDisk::SetDefaultColorPicker)
      .Method("SetRecordDelegateListener", &SliderDisk::SetRecordDelegateListener)
      .Field("mPickerWithSlider", &SliderDisk::mPickerWithSlider);

  using DragDisk = CreateRoleDiskPickerWithDrag;
  // Offers less than the slider version: a script finds neither GetColorByParam nor
  // SetDefaultColorPicker here.
  lua::Class<DragDisk>("CreateRoleDiskPickerWithDrag")
      .Method("AwakeColorDiskPicker", &DragDisk::AwakeColorDiskPicker)
      .Method("SetRecordDelegateListener", &DragDisk::SetRecordDelegateListener)
      .Field("mPickerWithDrag", &DragDisk::mPickerWithDrag);

  // XValue and YValue have both accessors, so an assignment from a script runs SetXValue or
  // SetYValue instead of writing a member. The bone ids and BlendShape have only a getter and
  // cannot be assigned; the lambdas are needed because the script names differ from the members'
  // names. The callbacks at the end are fields that scripts fill in.
  lua::Class<CrossDrag>("CrossDrag")
      .Method("InitPartical", &CrossDrag::InitPartical)
      .Method("ResetComponent", &CrossDrag::ResetComponent)
      .Method("OnBeginDragCallBack", &CrossDrag::OnBeginDragCallBack)
      .Method("OnDragEndEventCallBack", &CrossDrag::OnDragEndEventCallBack)
      .Method("SetBakeBlendShapeAndID", &CrossDrag::SetBakeBlendShapeAndID)
      .Method("SetBondsValue", &CrossDrag::SetBondsValue)
      .Method("SetNormalValue", &CrossDrag::SetNormalValue)
      .Method("OnPointerDown", &CrossDrag::OnPointerDown)
      .Method("OnPointerUp", &CrossDrag::OnPointerUp)
      .Method("SetOnPointUpDelegateListener", &CrossDrag::SetOnPointUpDelegateListener)
      .Method("GetCurrentValue", &CrossDrag::GetCurrentValue)
      .Property("XValue", &CrossDrag::XValue, &CrossDrag::SetXValue)
      .Property("YValue", &CrossDrag::YValue, &CrossDrag::SetYValue)
      .Property("BoneID1", [](CrossDrag& pad) { return pad.mBoneID1; })
      .Property("BoneID2", [](CrossDrag& pad) { return pad.mBoneID2; })
      .Property("BlendShape", [](CrossDrag& pad) { return pad.blendShape; })
      .Field("CrossDragPlayRoleActionStopCallBack", &CrossDrag::CrossDragPlayRoleActionStopCallBack)
      .Field("SaveDataDelegate", &CrossDrag::SaveDataDelegate)
      .Field("CrossDragLocalizedDelegate", &CrossDrag::CrossDragLocalizedDelegate);

  // RotateSpeed reads like a field in a script, but writing it runs SetRotateSpeed, so whatever
  // that method does besides storing happens for scripts too.
  lua::Class<IrrColorBlock>("IrrColorBlock")
      .Method("SetIntervalAngle", &IrrColorBlock::SetIntervalAngle)
      .Method("UpdateInitSelect", &IrrColorBlock::UpdateInitSelect)
      .Method("UpdateSelect", &IrrColorBlock::UpdateSelect)
      .Method("ResetRotation", &IrrColorBlock::ResetRotation)
      .Property("RotateSpeed", &IrrColorBlock::RotateSpeed, &IrrColorBlock::SetRotateSpeed)
      .Field("CheckSelectAction", &IrrColorBlock::CheckSelectAction);
}

// A set of bones from the scripts, as a sequence of objects; none for nil.
std::optional<FaceUtil::BoneSet> BoneSetOf(const std::optional<std::vector<Object>>& bones) {
  // Nil and an empty table stay different: nil becomes a null pointer in the calls below, an empty
  // table a pointer to a set with no bones.
  if (!bones) return std::nullopt;
  return FaceUtil::BoneSet(bones->begin(), bones->end());
}

void BindFaceMeshes() {
  using Skin = Handle<SkinnedMeshRenderer>;
  using Bones = std::optional<std::vector<Object>>;
  lua::Class<FaceUtil>("FaceUtil")
      .Static("BakeSkinMesh",
              [](Skin source, Bones boneFilters) {
                // The set lives in this local variable and FaceUtil gets only its address, which
                // is valid until the lambda returns. The renderer is passed by reference, hence
                // the dereferenced handle.
                const auto set = BoneSetOf(boneFilters);
                return FaceUtil::BakeSkinMesh(*source, set ? &*set : nullptr);
              })
      .Static("ResetBones", [](Skin skin, Bones exclude) {
        // The same conversion as above, but here the set names bones to leave out.
        const auto set = BoneSetOf(exclude);
        FaceUtil::ResetBones(*skin, set ? &*set : nullptr);
      });
}

}  // namespace

// The only function here that is visible outside, as the Bind functions sit in an unnamed
// namespace. A new group takes effect only when its function is called from this list.
void RegisterAvatar() {
  BindModelLists();
  BindAssembly();
  BindFace();
  BindCreationScreen();
  BindCreationWidgets();
  BindFaceMeshes();
}

}  // namespace qx
