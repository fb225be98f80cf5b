/*
 * Makes the building system available to Lua scripts by registering its classes and enums with the
 * binder. RegisterBuilding is the way in and runs one function per area: extensions, pieces,
 * sockets, conditions and the builder. Most entries tie a Lua name straight to a member, and a
 * lambda stands in where a C++ signature does not suit a script, as with an optional pointer,
 * output parameters or an overloaded function. The quoted names are what scripts use, so renaming
 * one here breaks the scripts that rely on it.
 */
#include "building/builder/builder_behaviour.h"
#include "building/builder/builder_desktop_input.h"
#include "building/condition/conditions.h"
#include "building/extensions/building_box.h"
#include "building/extensions/math_extension.h"
#include "building/extensions/physic_extension.h"
#include "building/extensions/scene_object_extension.h"
#include "building/piece_behaviour.h"
#include "building/socket/socket_behaviour.h"
#include "building/socket/socket_collider.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/ribbons.h"
#include "engine/lua/binder.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "units/unit_base.h"

namespace qx {
namespace {

using namespace Building;

// Several piece methods are registered twice under one name. For DestroyPiece,
// CalculateSocketLinkState, InitPieceCanLinkSockets and UnlinkAllPiece the C++ method takes a
// pointer to a collecter that may be null: the short form passes nullptr, the long form the
// address of the script's object. A script leaves the collecter out when it does not want one, and
// another method of this kind would need both lines.
void RegisterPiece() {
  using P = PieceBehaviour;
  using Collecter = PieceLinkedStateChangeCollecter;
  lua::Enum<Piece::StateType>("Building.Piece.StateType");
  // The class has Component as its base and no New, so this binding gives scripts no way to
  // construct a piece, unlike the two records further down. CurrentState comes with a getter and a
  // setter. MeshBoundsToWorld, CurrentPosition, CurrentRotation and IsLocalCharacterPiece come
  // with a getter alone, so a script can read but not assign them.
  lua::Class<P, Component>("Building.Piece.PieceBehaviour")
      .Method("FillTemplateInfo", &P::FillTemplateInfo)
      .Method("FillEditorScale", &P::FillEditorScale)
      .Method("UpdatePreviewMaterial", &P::UpdatePreviewMaterial)
      .Method("AddSocket", &P::AddSocket)
      .Method("InitPiece", &P::InitPiece)
      .Method("FillInstanceInfo", &P::FillInstanceInfo)
      .Method("ChangeState", &P::ChangeState)
      .Property("CurrentState", &P::CurrentState, &P::SetCurrentState)
      .Method("UpdateAllowPlacementMaterial", &P::UpdateAllowPlacementMaterial)
      .Method("UpdatePreviewMaterialColor", &P::UpdatePreviewMaterialColor)
      .Method("UpdatePreviewMaterialHDRColor", &P::UpdatePreviewMaterialHDRColor)
      .Method("UpdateAllColliderEnable", &P::UpdateAllColliderEnable)
      .Method("SetScaleToPreview", &P::SetScaleToPreview)
      .Method("SetScaleToNormal", &P::SetScaleToNormal)
      .Method("SetActive", &P::SetActive)
      .Method("ClearEditModeMaterial", &P::ClearEditModeMaterial)
      .Method("InitMaterial", &P::InitMaterial)
      .Property("MeshBoundsToWorld", &P::MeshBoundsToWorld)
      .Method("LocalBoundsToWorldBounds", &P::LocalBoundsToWorldBounds)
      .Method("GetWorldTopVertexsByBounds", &P::GetWorldTopVertexsByBounds)
      .Method("GetWorldBottomVertexsByBounds", &P::GetWorldBottomVertexsByBounds)
      .Method("GetWorldTopCenterVertexsByBounds", &P::GetWorldTopCenterVertexsByBounds)
      .Method("LocalVertexsToWorld", &P::LocalVertexsToWorld)
      .Property("CurrentPosition", &P::CurrentPosition)
      .Property("CurrentRotation", &P::CurrentRotation)
      .Method("DestroyPiece", [](P& piece) { piece.DestroyPiece(nullptr); })
      .Method("DestroyPiece", [](P& piece, Collecter& collecter) { piece.DestroyPiece(&collecter); })
      .Method("Reset", &P::Reset)
      .Property("IsLocalCharacterPiece", &P::IsLocalCharacterPiece)
      .Method("GetSockets", &P::GetSockets)
      .Method("GetSocket", &P::GetSocket)
      .Field("SocketMap", &P::SocketMap)
      .Field("LinkedPieceMap", &P::LinkedPieceMap)
      .Field("Conditions", &P::Conditions)
      .Field("Colliders", &P::Colliders)
      .Field("Renderers", &P::Renderers)
      .Field("TempTopVertexs", &P::TempTopVertexs)
      .Field("TempBottomVertexs", &P::TempBottomVertexs)
      .Method("CalculateSocketLinkState", [](P& piece) { piece.CalculateSocketLinkState(nullptr); })
      .Method("CalculateSocketLinkState",
              [](P& piece, Collecter& collecter) { piece.CalculateSocketLinkState(&collecter); })
      .Method("UpdateNeighborsDetector", &P::UpdateNeighborsDetector)
      .Method("InitSocketCanLinkPieces", &P::InitSocketCanLinkPieces)
      .Method("InitPieceCanLinkSockets", [](P& piece) { piece.InitPieceCanLinkSockets(nullptr); })
      .Method("InitPieceCanLinkSockets",
              [](P& piece, Collecter& collecter) { piece.InitPieceCanLinkSockets(&collecter); })
      .Method("EnabledSocketCollider", &P::EnabledSocketCollider)
      .Method("UpdateSocketEnable", &P::UpdateSocketEnable)
      .Method("LinkPiece",
              [](P& self, P* piece, const std::shared_ptr<Socket::SocketBehaviour>& socket) {
                // This form hands its result back to the script, while the form with a socketID
                // returns nothing. Their arguments also differ in order: piece then socket here,
                // socketID then piece there. The two forms of CheckInitiativeLink below take one
                // argument each, so only its type, a link record or a socket, tells them apart.
                return self.LinkPiece(piece, socket);
              })
      .Method("LinkPiece", [](P& self, int socketID, P* piece) { self.LinkPiece(socketID, piece); })
      .Method("UnlinkPiece", &P::UnlinkPiece)
      .Method("UnlinkAllPiece", [](P& piece) { piece.UnlinkAllPiece(nullptr); })
      .Method("UnlinkAllPiece", [](P& piece, Collecter& collecter) { piece.UnlinkAllPiece(&collecter); })
      .Method("CheckInitiativeLink",
              [](P& self, const Piece::PieceLinkedInfo* info) { return self.CheckInitiativeLink(info); })
      .Method("CheckInitiativeLink",
              [](P& self, const Socket::SocketBehaviour* socket) { return self.CheckInitiativeLink(socket); })
      .Field("LinkedPieceInfos", &P::LinkedPieceInfos)
      .Method("CheckPlacementConditions", &P::CheckPlacementConditions)
      .Method("FillInternalColliderConditionInfo", &P::FillInternalColliderConditionInfo)
      .Method("FillForbidWaterConditionInfo", &P::FillForbidWaterConditionInfo)
      .Method("SetTerritoryConditionType",
              [](P& piece, int conditionTypeValue) { piece.SetTerritoryConditionType(conditionTypeValue); })
      .Method("FillTemplateForceInfo", &P::FillTemplateForceInfo)
      .Method("GetFullLayer", &P::GetFullLayer)
      .Method("RefreshForce", &P::RefreshForce)
      .Method("CheckPlacementForce", &P::CheckPlacementForce)
      .Method("GetFullBearingForce", &P::GetFullBearingForce)
      .Method("GetSelfForce", &P::GetSelfForce)
      .Method("CalculateVerticalForce", &P::CalculateVerticalForce)
      .Method("CalculateHorizontalForce", &P::CalculateHorizontalForce)
      .Method("CalculateParentForce", &P::CalculateParentForce)
      .Method("GetHorizontalTotalAttenuation", &P::GetHorizontalTotalAttenuation)
      .Method("GetHorizontalAttenuationForce", &P::GetHorizontalAttenuationForce)
      .Method("Placed", &P::Placed)
      .Method("ReloadModelObj", &P::ReloadModelObj)
      .Method("SetModelObjState", &P::SetModelObjState)
      .Method("OnLevelUp", &P::OnLevelUp)
      .Method("OnUpdateHp", &P::OnUpdateHp)
      .Method("FillEffectInfoID", &P::FillEffectInfoID)
      .Method("PlayUpdateLevelEffect", &P::PlayUpdateLevelEffect)
      .Method("PlayRemoveEffect", &P::PlayRemoveEffect)
      .Method("InitDoorAnimation", &P::InitDoorAnimation)
      .Method("PlayDoorAnimation", &P::PlayDoorAnimation);

  // New builds the record in a shared_ptr, so it lives as long as a script or the C++ side still
  // holds it. The piece is passed as a Handle, which does not make the record its owner.
  lua::Class<Piece::Occupancy>("Building.Piece.Occupancy")
      .New([](Handle<PieceBehaviour> piece) { return std::make_shared<Piece::Occupancy>(piece); })
      .Field("Piece", &Piece::Occupancy::Piece);
  using Link = Piece::PieceLinkedInfo;
  // A link pairs a piece with a socket. Both can be read through fields, and ReplaceSocket is
  // bound as the method for exchanging the socket of an existing link.
  lua::Class<Link>("Building.Piece.PieceLinkedInfo")
      .New([](Handle<PieceBehaviour> piece, std::shared_ptr<Socket::SocketBehaviour> socket) {
        // The socket arrives by value and is not needed again, so moving it passes the shared
        // ownership on without another change of the reference count.
        return std::make_shared<Link>(piece, std::move(socket));
      })
      .Field("LinkedPiece", &Link::LinkedPiece)
      .Field("LinkedSocket", &Link::LinkedSocket)
      .Method("ReplaceSocket", &Link::ReplaceSocket);
}

// Sockets come in two kinds of object. SocketBehaviour is a plain class that scripts create with
// New, while SocketCollider is a Component, which has to sit on a scene object and so gets no New
// here.
void RegisterSockets() {
  using S = Socket::SocketBehaviour;
  lua::Enum<Socket::SocketType>("Building.Socket.SocketType");
  lua::Enum<Socket::SocketBehaviourDirection>("Building.Socket.SocketBehaviourDirection");
  lua::Enum<Socket::OffsetRefererType>("Building.Socket.OffsetRefererType");
  lua::Class<Socket::Offset>("Building.Socket.Offset").New<>();
  // SetLocalPosition is overloaded in C++, so a bare member pointer would be ambiguous. The two
  // lambdas settle which one is meant: a script passes either one Vector3 or three numbers x, y,
  // z. The other methods have a single form and are bound directly.
  lua::Class<S>("Building.Socket.SocketBehaviour")
      .New<>()
      .Method("InitSocket", &S::InitSocket)
      .Method("SetLocalPosition",
              [](S& socket, const Vector3& position) { socket.SetLocalPosition(position); })
      .Method("SetLocalPosition",
              [](S& socket, float x, float y, float z) { socket.SetLocalPosition(x, y, z); })
      .Method("GetLocalPosition", &S::GetLocalPosition)
      .Method("SetLocalRotation", &S::SetLocalRotation)
      .Method("GetLocalRotation", &S::GetLocalRotation)
      .Method("GetPosition", &S::GetPosition)
      .Method("GetRotation", &S::GetRotation)
      .Method("TransformPosition", &S::TransformPosition)
      .Method("IsActive", &S::IsActive)
      .Method("UpdateActive", &S::UpdateActive)
      .Method("EnabledSocket", &S::EnabledSocket)
      .Method("DisabledSocket", &S::DisabledSocket)
      .Method("AllowPiece", &S::AllowPiece)
      .Method("GetOffset", &S::GetOffset)
      .Method("CheckOccupancy", &S::CheckOccupancy)
      .Method("AddOccupancy", &S::AddOccupancy)
      .Method("RemoveOccupancy", &S::RemoveOccupancy)
      .Method("ResetSocket", &S::ResetSocket)
      .Method("LinkPiece", &S::LinkPiece)
      .Method("InitCanLinkPiece", &S::InitCanLinkPiece)
      .Field("BusySpaces", &S::BusySpaces)
      .Field("BusySpaceMap", &S::BusySpaceMap);

  using C = Socket::SocketCollider;
  // BuildManager keeps these components in a pool and binds them anew through InitSocketCollider.
  // A script that holds on to one can later find a different piece in BindPiece and a different
  // socket in BindSocketInfo, so it should read the fields when it needs them.
  lua::Class<C, Component>("Building.Socket.SocketCollider")
      .Method("InitSocketCollider", &C::InitSocketCollider)
      .Method("ResetSocketCollider", &C::ResetSocketCollider)
      .Method("IsReset", &C::IsReset)
      .Method("ColliderIsEnabled", &C::ColliderIsEnabled)
      .Method("UpdatePosition", &C::UpdatePosition)
      .Method("EnableCollider", &C::EnableCollider)
      .Method("InitCollider", &C::InitCollider)
      .Field("CurrentCollider", &C::CurrentCollider)
      .Field("BindPiece", &C::BindPiece)
      .Field("BindSocketInfo", &C::BindSocketInfo);
}

// The base class is registered first and then named as the base of the four concrete conditions,
// which is how scripts reach Piece and CheckForPlacement on them without those lines being
// repeated.
void RegisterConditions() {
  // This name stands at the top level, without the "Building." prefix that the other names here
  // carry. SetTerritoryConditionType on a piece takes the value as a plain int.
  lua::Enum<TerritoryConditionType>("TerritoryConditionType");
  using Base = Condition::ConditionBehaviour;
  lua::Class<Base, Component>("Building.Condition.ConditionBehaviour")
      .Property("Piece", &Base::Piece)
      .Method("CheckForPlacement", &Base::CheckForPlacement);
  // This condition and the two after it add no methods of their own to Lua. Registering them gives
  // each its own type name, and what a script can call on them comes from the base.
  lua::Class<Piece::ForbidWaterCondition, Base>("Building.Piece.ForbidWaterCondition");
  lua::Class<Piece::TerritoryRangeCondition, Base>("Building.Piece.TerritoryRangeCondition");
  lua::Class<Piece::TerritoryStoneCondition, Base>("Building.Piece.TerritoryStoneCondition");
  using I = Piece::InternalColliderCondition;
  lua::Class<I, Base>("Building.Piece.InternalColliderCondition")
      .Method("SetAllowPieceLayer", &I::SetAllowPieceLayer)
      .Method("GetAllowPieceLayer", &I::GetAllowPieceLayer)
      .Method("GetForbidAllowPieceLayer", &I::GetForbidAllowPieceLayer)
      .Method("InitDetectLayer", &I::InitDetectLayer)
      .Method("IsSupportPlacePieceLayer", &I::IsSupportPlacePieceLayer)
      .Method("CheckAllowPieceByPieceBehavior", &I::CheckAllowPieceByPieceBehavior)
      .Method("CheckAllowPieceLayer", &I::CheckAllowPieceLayer)
      .Method("CheckForbidAllowPieceLayer", &I::CheckForbidAllowPieceLayer)
      .Method("CheckOverlayPieceByOverlayDetectBounds", &I::CheckOverlayPieceByOverlayDetectBounds)
      .Method("CheckOverlayPieceByMeshBounds", &I::CheckOverlayPieceByMeshBounds)
      .Method("GetMeshBoundsToWorldByToleranceScale", [](I& condition) {
        // The C++ method reports through three output parameters, which Lua has no counterpart
        // for. The lambda supplies the variables and returns them together.
        Vector3 center, extents;
        // The rotation starts as the identity, so it stands for "no turn" unless the call writes
        // to it.
        Quaternion rotation = kIdentity;
        condition.GetMeshBoundsToWorldByToleranceScale(center, extents, rotation);
        // The script receives the values in this order: center, extents, rotation. Changing the
        // order would change the meaning of the results without any error from the compiler, since
        // scripts take them by position.
        return std::tuple(center, extents, rotation);
      });
}

// Apart from BuildingBox, these classes are bound only for their static functions and constants,
// and a script needs no object to call them. A C++ template cannot be bound as such: it needs a
// concrete type, which is why the searches below name PieceBehaviour.
void RegisterExtensions() {
  using namespace Extensions;
  lua::Class<MathExtension>("Building.Extensions.MathExtension")
      .Static("PositionToGridPosition", &MathExtension::PositionToGridPosition)
      .Static("ConvertBoundsToWorld", &MathExtension::ConvertBoundsToWorld)
      .Static("ConvertToGrid", &MathExtension::ConvertToGrid)
      .Static("GetChildsBounds", &MathExtension::GetChildsBounds)
      .Static("GetParentBounds", &MathExtension::GetParentBounds);
  // The searches are for pieces, as the building system uses them.
  lua::Class<PhysicExtension>("Building.Extensions.PhysicExtension")
      .Constant("MAX_ALLOC_COUNT", PhysicExtension::MAX_ALLOC_COUNT)
      .Static("GetNeighborsTypeByBox", &PhysicExtension::GetNeighborsTypeByBox<PieceBehaviour>)
      .Static("GetNeighborsTypeBySphere",
              [](const Vector3& position, float size, LayerMask layer, int query) {
                // The search result is copied into a vector that holds just the pieces found, so
                // the length a script sees is the number of hits.
                std::vector<Handle<PieceBehaviour>> found;
                for (const auto& piece : PhysicExtension::GetNeighborsTypeBySphere<PieceBehaviour>(
                         position, size, layer, query)) {
                  // The first empty entry ends the list. With entries A, B, empty, the script gets
                  // A and B. Going on instead of stopping would also pick up whatever stands
                  // behind the gap.
                  if (!piece) break;
                  found.push_back(piece);
                }
                return found;
              })
      .Static("CheckSphereAndTargetIntersect",
              &PhysicExtension::CheckSphereAndTargetIntersect<PieceBehaviour>);
  lua::Class<SceneObjectExtension>("Building.Extensions.SceneObjectExtension")
      .Static("AddSphereCollider", &SceneObjectExtension::AddSphereCollider)
      .Static("AddBoxCollider", &SceneObjectExtension::AddBoxCollider)
      .Static("AddRigibody", &SceneObjectExtension::AddRigibody);
  // The property names are lower case here, and scripts must spell them so. BuildingBoxIntersect
  // has two forms, one for loose values and one for two finished boxes, and lambdas pick the C++
  // overload for each.
  lua::Class<BuildingBox>("Building.Extensions.BuildingBox")
      .New<>()
      .Property("center", &BuildingBox::GetCenter, &BuildingBox::SetCenter)
      .Property("rotation", &BuildingBox::GetRotation, &BuildingBox::SetRotation)
      .Property("extents", &BuildingBox::GetExtents, &BuildingBox::SetExtents)
      .Static("BuildingBoxIntersect",
              [](const Vector3& center1, const Vector3& extents1, const Quaternion& rotation1,
                 const Vector3& center2, const Vector3& extents2, const Quaternion& rotation2) {
                // The six values are two boxes in a row, each as center, extents, rotation. Both
                // halves have the same types, so a mix-up between the boxes would still compile.
                return BuildingBox::BuildingBoxIntersect(center1, extents1, rotation1, center2, extents2,
                                                         rotation2);
              })
      .Static("BuildingBoxIntersect", [](const BuildingBox& box0, const BuildingBox& box1) {
        return BuildingBox::BuildingBoxIntersect(box0, box1);
      });
}

// The builder and its desktop input. Their stored fields need no line.
void RegisterBuilder() {
  using B = Builder::BuilderBehaviour;
  lua::Enum<Builder::BuildMode>("Building.Builder.BuildMode");
  lua::Enum<Builder::DetectionType>("Building.Builder.DetectionType");
  lua::Enum<Builder::MovementType>("Building.Builder.MovementType");
  // Init takes the camera handle by value and moves it on. ChangeMode accepts the mode as an int,
  // so a script may pass a number. Fields such as CurrentPreview and CurrentSocket give scripts
  // the builder's own state, not a snapshot made here.
  lua::Class<B, Component>("Building.Builder.BuilderBehaviour")
      .Method("Init", [](B& builder, UnitBase* localPlayer,
                         Handle<Camera> camera) { builder.Init(localPlayer, std::move(camera)); })
      .Method("UpdateModes", &B::UpdateModes)
      .Method("ChangeMode", [](B& builder, int mode) { builder.ChangeMode(mode); })
      .Method("SelectTemplate",
              [](B& builder, int pieceDataID, uint64_t itemID, std::optional<B::PieceCallBack> onSelected) {
                // The callback is optional for scripts. When it is left out, value_or(nullptr)
                // turns the missing value into an empty callback, so the C++ method still gets its
                // three arguments.
                builder.SelectTemplate(pieceDataID, itemID, onSelected.value_or(nullptr));
              })
      .Method("RotatePreview", &B::RotatePreview)
      .Method("GetRay", &B::GetRay)
      .Method("GetCaster", &B::GetCaster)
      .Method("GetCasterLookRotation", &B::GetCasterLookRotation)
      .Method("UpdatePreview", &B::UpdatePreview)
      .Method("UpdateFreeMovement", &B::UpdateFreeMovement)
      .Method("ResetFreeMovement", &B::ResetFreeMovement)
      .Method("CheckInternalConditions", &B::CheckInternalConditions)
      .Method("CheckPlacementAttachPiece", &B::CheckPlacementAttachPiece)
      .Method("PlaceTemplate", &B::PlaceTemplate)
      .Method("CreatePreview",
              [](B& builder, SceneObject* pieceTemplate) { return builder.CreatePreview(pieceTemplate); })
      .Method("ClearPreview", &B::ClearPreview)
      .Method("DestroyTemplate", &B::DestroyTemplate)
      .Method("ClearEditorPreview", &B::ClearEditorPreview)
      .Method("UpdateEditorPreview", &B::UpdateEditorPreview)
      .Method("UpdateNormalFocusPieceInfo", &B::UpdateNormalFocusPieceInfo)
      .Method("UpdateTerritoryLineRenderer", &B::UpdateTerritoryLineRenderer)
      .Method("GetTerritoryYPos", &B::GetTerritoryYPos)
      .Field("SelectedPieceTemplate", &B::SelectedPieceTemplate)
      .Field("CurrentPreview", &B::CurrentPreview)
      .Field("CurrentEditorPreview", &B::CurrentEditorPreview)
      .Field("CurrentNormalPreView", &B::CurrentNormalPreView)
      .Field("PlaceTerritoryOverlapCallBack", &B::PlaceTerritoryOverlapCallBack)
      .Field("TerritoryLineRenderer", &B::TerritoryLineRenderer)
      .Field("CurrentSocket", &B::CurrentSocket)
      .Field("LastSocket", &B::LastSocket)
      .Field("LocalPlayer", &B::LocalPlayer)
      .Field("BuilderCamera", &B::BuilderCamera)
      .Field("ApplicableParts", &B::ApplicableParts);

  using D = Builder::BuilderDesktopInput;
  // Scripts must copy the spelling exactly: DODestruction and DOChangeLast have a capital O,
  // DoChangeNext and DoPlacement do not. MouseButton is registered with Static and is called on
  // the class, the rest on an instance.
  lua::Class<D, Component>("Building.Builder.BuilderDesktopInput")
      .Method("UpdateTemplateSelection", &D::UpdateTemplateSelection)
      .Method("IsPointerOverUIElement", &D::IsPointerOverUIElement)
      .Method("DoPlacement", &D::DoPlacement)
      .Method("DoPlaceTemplate", &D::DoPlaceTemplate)
      .Method("DoChannel", &D::DoChannel)
      .Method("DODestruction", &D::DODestruction)
      .Method("DOChangeLast", &D::DOChangeLast)
      .Method("DoChangeNext", &D::DoChangeNext)
      .Static("MouseButton", &D::MouseButton);
}

}  // namespace

// The only function here that other code can call, since the ones it runs sit in the unnamed
// namespace. A new area needs its own function and a line below. RegisterPiece already mentions
// SocketBehaviour in its signatures, although that class is registered one step later.
void RegisterBuilding() {
  RegisterExtensions();
  RegisterPiece();
  RegisterSockets();
  RegisterConditions();
  RegisterBuilder();
}

}  // namespace qx
