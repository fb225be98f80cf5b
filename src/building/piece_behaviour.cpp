/*
 * Carries a building piece through its life: a template is filled from table data, an instance is
 * set up by InitPiece and FillInstanceInfo, ChangeState moves it between preview, editor and
 * placed, and DestroyPiece unlinks it and resets it for another use. InitPiece has to run before
 * the state changes, because it gathers the colliders, renderers and original materials that they
 * switch. The original materials are kept aside in InitialRenderers, while editing works on clones
 * and preview puts one shared material in every slot. ChangeState also needs a builder and does
 * nothing without one.
 */
#include "building/piece_behaviour.h"

#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "building/condition/condition_behaviour.h"
#include "building/extensions/math_extension.h"
#include "building/socket/socket_behaviour.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "core/scene_object_helper.h"
#include "engine/base/error.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/reflection/declare.h"
#include "interaction/door/door_anim.h"
#include "resources/resource_manager.h"
#include "units/unit_manager.h"

namespace qx {

QX_ENUM(Building::Piece::StateType, {"Preview", Building::Piece::StateType::Preview},
        {"Editor", Building::Piece::StateType::Editor}, {"Placed", Building::Piece::StateType::Placed});

// The collections gathered at run time, such as SocketMap, Colliders, Renderers, InitialRenderers
// and EditClonedRenderers, are not registered here; InitPiece and the material switches fill them
// again for each instance.
QX_TYPE(PieceBehaviour, Component) {
  using P = PieceBehaviour;
  type.Field("IsAllowPlace", &P::IsAllowPlace).Field("IsAllowPlaceOtherPiece", &P::IsAllowPlaceOtherPiece);
  type.Field("PieceDataID", &P::PieceDataID).Field("DoorPointItemArr", &P::DoorPointItemArr);
  type.Field("PieceTypeID", &P::PieceTypeID).Field("SystemTypeID", &P::SystemTypeID);
  type.Field("PieceCurrentLevel", &P::PieceCurrentLevel).Field("PieceCurrentHp", &P::PieceCurrentHp);
  type.Field("PieceMaxHp", &P::PieceMaxHp).Field("UpLevelEffectInfoArr", &P::UpLevelEffectInfoArr);
  type.Field("RemoveEffectInfoArr", &P::RemoveEffectInfoArr).Field("SourcePathArr", &P::SourcePathArr);
  type.Field("PieceCurrentModelObj", &P::PieceCurrentModelObj).Field("Name", &P::Name);
  type.Field("CategoryID", &P::CategoryID).Field("FreePlacement", &P::FreePlacement);
  type.Field("RequireSocket", &P::RequireSocket).Field("IgnoreSocket", &P::IgnoreSocket);
  type.Field("GroundUpperHeight", &P::GroundUpperHeight).Field("RotateOnSockets", &P::RotateOnSockets);
  type.Field("RotateAccordingSlope", &P::RotateAccordingSlope).Field("DefaultRotation", &P::DefaultRotation);
  type.Field("RotationAxis", &P::RotationAxis).Field("ActionDistance", &P::ActionDistance);
  type.Field("PreviewDisableObjects", &P::PreviewDisableObjects);
  type.Field("PreviewDisableBehaviours", &P::PreviewDisableBehaviours);
  type.Field("PreviewDisableColliders", &P::PreviewDisableColliders);
  type.Field("OriginOffset", &P::OriginOffset).Field("PreviewOffset", &P::PreviewOffset);
  type.Field("PreviewUseColorLerpTime", &P::PreviewUseColorLerpTime);
  type.Field("PreviewColorLerpTime", &P::PreviewColorLerpTime).Field("PreviewMaterial", &P::PreviewMaterial);
  type.Field("MeshBounds", &P::MeshBounds).Field("PreciseDetection", &P::PreciseDetection);
  type.Field("PlacedIsVisibleAppearance", &P::PlacedIsVisibleAppearance);
  type.Field("PieceOverlayDetectBounds", &P::PieceOverlayDetectBounds);
  type.Field("NeighborsDetectorBoundsScale", &P::NeighborsDetectorBoundsScale);
  type.Field("BuildSubLayer", &P::BuildSubLayer).Field("DefaultForce", &P::DefaultForce);
  type.Field("VerticalForceOverlay", &P::VerticalForceOverlay);
  type.Field("VerticalForceAttenuation", &P::VerticalForceAttenuation);
  type.Field("HorizontalForceAttenuation", &P::HorizontalForceAttenuation);
  type.Field("HorizontalForceTransmitMaxStep", &P::HorizontalForceTransmitMaxStep);
  type.Field("PlacementForceLowerLimit", &P::PlacementForceLowerLimit);
  type.Field("InheritParentForce", &P::InheritParentForce).Field("FullBearingForce", &P::FullBearingForce);
  type.Field("VerticalForce", &P::VerticalForce).Field("HorizontalForce", &P::HorizontalForce);
  type.Field("CurrentCalculateForceIndex", &P::CurrentCalculateForceIndex);
  type.Field("Sockets", &P::Sockets).Field("PieceID", &P::PieceID).Field("BuildingLayer", &P::BuildingLayer);
  type.Field("PreviewAllowedColor", &P::PreviewAllowedColor)
      .Field("PreviewDeniedColor", &P::PreviewDeniedColor);
  type.Field("PreviewAllowedHDRColor", &P::PreviewAllowedHDRColor);
  type.Field("PreviewDeniedHDRColor", &P::PreviewDeniedHDRColor);
  type.Field("PreviewRemoveColor", &P::PreviewRemoveColor).Field("PlacedColor", &P::PlacedColor);
  type.Field("EditorScaleX", &P::EditorScaleX).Field("EditorScaleY", &P::EditorScaleY);
  type.Field("EditorScaleZ", &P::EditorScaleZ).Field("_CurrentState", &P::_CurrentState);
  type.Field("LastState", &P::LastState)
      .Field("GroupID", &P::GroupID)
      .Field("PlayerRoleID", &P::PlayerRoleID);
  type.Field("OwnerObjectID", &P::OwnerObjectID).Field("TopVertexList", &P::TopVertexList);
  type.Field("BottomVertexList", &P::BottomVertexList)
      .Field("CurrentIsShowModelObj", &P::CurrentIsShowModelObj);
}

namespace {

using Building::Builder::BuilderBehaviour;
using Building::Extensions::MathExtension;

// A new array of the largest positive key's length, with the value of key k at k - 1; other keys are left
// out, and the levels without an entry keep the default.
// More levels than any piece has: a larger key is a mistake in the tables, which would otherwise make a vast
// array.
constexpr int kMostLevels = 1000;

template <class Value>
std::vector<Value> ByLevel(const std::map<int, Value>& values) {
  // Starting at 0 makes an empty map, or one with only keys below 1, give an empty array. Keys 1
  // and 3 give a length of 3, with the default value at index 1.
  int length = 0;
  for (const auto& [level, value] : values) length = std::max(length, level);
  if (length > kMostLevels) throw Error("level {} is beyond the last level, {}", length, kMostLevels);
  std::vector<Value> result(length);
  for (const auto& [level, value] : values) {
    // Key 0 would otherwise write at index -1.
    if (level >= 1) result[level - 1] = value;
  }
  return result;
}

// The builder as the build manager holds it: none before it made one. Asking the manager for it would make
// one.
const Handle<BuilderBehaviour>& CurrentBuilder() { return BuildManager::Instance().BuilderBehaviourInstance; }

}  // namespace

// Filling a template

void PieceBehaviour::FillTemplateInfo(int dataID, int pieceTypeID, int systemType, float groundUpperHeight,
                                      float actionDistance, const Vector3& previewOffset,
                                      const Vector3& boundsCenter, const Vector3& boundsExtent,
                                      const Vector3& defaultRotation, const Vector3& rotationAxis,
                                      bool requireSocket, bool preciseDetection,
                                      bool placedIsVisibleAppearance,
                                      const std::map<int, std::string>& levelSourcePath) {
  // Only the low 16 bits are kept, so data IDs have to stay at or below 65535; 65537 would become
  // 1.
  PieceDataID = static_cast<uint16_t>(dataID);
  PieceTypeID = pieceTypeID;
  SystemTypeID = systemType;
  GroundUpperHeight = groundUpperHeight;
  // A negative ground height is the table's way to say that the piece may be placed freely; 0 is
  // an ordinary height and does not set the flag.
  FreePlacement = groundUpperHeight < 0;
  ActionDistance = actionDistance;
  PreviewOffset = previewOffset;
  // The table gives half sizes and FromSize takes whole ones: an extent of (1, 2, 1) becomes a box
  // of 2 by 4 by 2.
  MeshBounds = Bounds::FromSize(boundsCenter, boundsExtent * 2.0f);
  DefaultRotation = defaultRotation;
  RotationAxis = rotationAxis;
  RequireSocket = requireSocket;
  PreciseDetection = preciseDetection;
  PlacedIsVisibleAppearance = placedIsVisibleAppearance;
  SourcePathArr = ByLevel(levelSourcePath);
}

void PieceBehaviour::FillEffectInfoID(const std::map<int, int>& updateLevelEffectDic,
                                      const std::map<int, int>& removeEffectDic) {
  UpLevelEffectInfoArr = ByLevel(updateLevelEffectDic);
  RemoveEffectInfoArr = ByLevel(removeEffectDic);
}

void PieceBehaviour::FillEditorScale(float editorScaleX, float editorScaleY, float editorScaleZ) {
  // Zero means that the table sets no scale for this axis, so the value already there stays.
  // Taking it over would flatten the piece in ChangeState.
  if (editorScaleX != 0) EditorScaleX = editorScaleX;
  if (editorScaleY != 0) EditorScaleY = editorScaleY;
  if (editorScaleZ != 0) EditorScaleZ = editorScaleZ;
}

void PieceBehaviour::UpdatePreviewMaterial(const std::string& materialPath) {
  // The callback may run after the piece is gone, so it captures a handle that can be tested and
  // not the bare pointer.
  const Handle<PieceBehaviour> self(this);
  CurrentResourceLoader().LoadResourceyHighPriority<Material>(
      materialPath, [self](const std::string&, const AnyRef& loaded) {
        if (!self) return;
        // A result of another type leaves the previous preview material in place.
        if (auto* material = loaded.As<Material>()) self->PreviewMaterial = Ref<Material>(*material);
      });
}

void PieceBehaviour::AddSocket(const std::shared_ptr<SocketBehaviour>& socket) {
  // Null sockets and repeats are dropped. SocketMap is not touched, so GetSocket finds a new
  // socket only after BuildSocketMap has run again.
  if (socket && std::ranges::find(Sockets, socket) == Sockets.end()) Sockets.push_back(socket);
}

std::shared_ptr<PieceBehaviour::SocketBehaviour> PieceBehaviour::GetSocket(int socketID) const {
  const auto found = SocketMap.find(socketID);
  return found == SocketMap.end() ? nullptr : found->second;
}

// Setting up an instance

void PieceBehaviour::InitPiece() {
  // Conditions are gathered once and kept over later calls, whereas colliders and renderers are
  // gathered anew each time. A condition added after the first call is not noticed.
  if (!Conditions) {
    Conditions.emplace();
    for (const auto& condition : Object().GetComponents<Building::Condition::ConditionBehaviour>())
      Conditions->push_back(condition);
  }
  // Inactive children are included because the state changes switch objects on and off later, and
  // their colliders have to be in the list by then.
  Colliders = Object().GetComponents<Collider>(SceneObject::Scope::Descendants, Inactive::Include);
  SceneObjectHelper::SetSceneObjectLayer(&Object(), GameLayer::LAYER_PIECE);
  // Records the materials that the renderers wear at this moment as the originals, so InitPiece
  // must not run while the piece shows its preview or edit materials.
  InitMaterial();
  BuildSocketMap();
  Object().SetActive(true);
}

void PieceBehaviour::BuildSocketMap() {
  // Equal sizes are taken to mean that the map is up to date, so swapping one socket for another
  // goes unnoticed. A null or repeated socket keeps the sizes apart: three sockets with one null
  // give a map of 2, and the map is rebuilt on each call.
  if (Sockets.empty() || SocketMap.size() == Sockets.size()) return;
  SocketMap.clear();
  for (const auto& socket : Sockets) {
    if (!socket) continue;
    // The first socket with an ID wins; a later one stays in Sockets but can't be reached through
    // GetSocket.
    if (!SocketMap.try_emplace(socket->SocketID, socket).second)
      LogSubsystem::LogError("SocketID = {0} duplicate definition", socket->SocketID);
  }
}

// Stores the server's values in narrower fields without a range check: the IDs and the level keep
// 16 bits and the layer keeps 8, so layer 256 would be stored as 0.
void PieceBehaviour::FillInstanceInfo(const std::string& roleID, int dataID, int pieceID, int gourpID,
                                      int buildingLayer, int level, uint32_t currentHp, uint32_t maxHp) {
  PlayerRoleID = roleID;
  PieceDataID = static_cast<uint16_t>(dataID);
  PieceID = static_cast<uint16_t>(pieceID);
  GroupID = static_cast<uint16_t>(gourpID);
  BuildingLayer = static_cast<uint8_t>(buildingLayer);
  PieceCurrentLevel = static_cast<uint16_t>(level);
  PieceCurrentHp = currentHp;
  PieceMaxHp = maxHp;
}

// Materials

void PieceBehaviour::InitMaterial() {
  Renderers = Object().GetComponents<Renderer>(SceneObject::Scope::Descendants, Inactive::Include);
  InitialRenderers.clear();
  for (const Handle<Renderer>& renderer : *Renderers)
    InitialRenderers[renderer].assign(renderer->materials.begin(), renderer->materials.end());
  // Drops edit copies made from earlier originals, so the next switch to edit mode clones the ones
  // just recorded.
  ClearEditModeMaterial();
}

void PieceBehaviour::SwitchMaterialToEditMode() {
  // The copies are made on the first switch and reused until ClearEditModeMaterial, so going in
  // and out of edit mode doesn't clone again.
  if (!EditClonedRenderers || EditClonedRenderers->empty()) {
    EditClonedRenderers.emplace();
    for (const Handle<Renderer>& renderer : Renderers.value_or(std::vector<Handle<Renderer>>())) {
      const auto found = InitialRenderers.find(renderer);
      if (found == InitialRenderers.end() || found->second.empty()) continue;
      std::vector<Ref<Material>>& copies = (*EditClonedRenderers)[renderer];
      // Cloning keeps the edit colour off materials that other pieces share. A null is stored as
      // null so that each copy keeps the index of its slot.
      for (const Ref<Material>& material : found->second)
        copies.push_back(material ? material->Clone() : nullptr);
    }
  }
  UpdateMaterial(*EditClonedRenderers);
}

void PieceBehaviour::UpdateEditorMaterialColor(const Color& color) {
  // Without copies there is nothing to tint, so SwitchMaterialToEditMode has to come first.
  if (!EditClonedRenderers) return;
  for (auto& [renderer, copies] : *EditClonedRenderers) {
    for (const Ref<Material>& copy : copies) {
      if (copy) copy->SetColor(kColorProperty, color);
    }
  }
}

void PieceBehaviour::SwitchMaterialToPreviewMode() {
  // With no preview material loaded yet, the piece keeps the materials it wears.
  if (!Renderers || !PreviewMaterial) return;
  for (const Handle<Renderer>& renderer : *Renderers) {
    if (!renderer) continue;
    for (Ref<Material>& slot : renderer->materials) slot = PreviewMaterial;
  }
}

void PieceBehaviour::UpdatePreviewMaterialColor(const Color& color) {
  // Changes the material object itself and not a copy, so everything that shares it takes the
  // colour too.
  if (PreviewMaterial) PreviewMaterial->SetColor(kColorProperty, color);
}

void PieceBehaviour::UpdatePreviewMaterialHDRColor(const Color& color) {
  if (PreviewMaterial) PreviewMaterial->SetColor("_EmissionColor", color);
}

void PieceBehaviour::UpdateAllowPlacementMaterial(bool allowPlacement) {
  UpdatePreviewMaterialColor(allowPlacement ? PreviewAllowedColor : PreviewDeniedColor);
  UpdatePreviewMaterialHDRColor(allowPlacement ? PreviewAllowedHDRColor : PreviewDeniedHDRColor);
}

// Puts the given materials on the renderers slot by slot. Renderers missing from the map and slots
// beyond its list keep what they have: with three slots and two materials, the third slot is
// unchanged.
void PieceBehaviour::UpdateMaterial(
    const std::unordered_map<Handle<Renderer>, std::vector<Ref<Material>>>& materials) {
  if (!Renderers) return;
  for (const Handle<Renderer>& renderer : *Renderers) {
    if (!renderer) continue;
    PoolVector<Ref<Material>> slots = renderer->materials;
    if (const auto found = materials.find(renderer); found != materials.end()) {
      for (size_t j = 0; j < std::min(slots.size(), found->second.size()); ++j) {
        if (found->second[j]) slots[j] = found->second[j];
      }
    }
    // The slots were changed in a copy, so the renderer takes the finished list in one assignment.
    renderer->materials = std::move(slots);
  }
}

void PieceBehaviour::ClearEditModeMaterial() {
  if (!EditClonedRenderers || !Renderers) return;
  for (const Handle<Renderer>& renderer : *Renderers) {
    const auto found = EditClonedRenderers->find(renderer);
    if (found == EditClonedRenderers->end()) continue;
    for (const Ref<Material>& copy : found->second) {
      // The copies belong to this piece alone, having been cloned for it, so they can be destroyed
      // without harm to the originals.
      if (copy) copy->Destroy();
    }
  }
  EditClonedRenderers.reset();
}

// State

void PieceBehaviour::ChangeState(StateType state) {
  // Checked before any change: without a builder the piece keeps its state, scale and materials,
  // and LastState is not touched either.
  const Handle<BuilderBehaviour> builder = CurrentBuilder();
  if (!builder) return;

  // Has to be saved before SetCurrentState overwrites it at the end. Changing to the state the
  // piece is already in makes both fields equal.
  LastState = _CurrentState;
  // Placed pieces stay at this scale; the editor and preview cases replace it with the editor
  // scale.
  Object().SetLocalScale(kOne);
  switch (state) {
    case StateType::Placed:
      SwitchMaterialToPlacedMode();
      UpdateAllColliderEnable(true);
      UpdateCustomPreviewObjectEnableState(true);
      UpdateSocketEnable(true);
      break;
    case StateType::Editor:
      Object().SetLocalScale(EditorScale());
      // Makes the copies that the next line tints; in the other order a first switch would leave
      // them without the remove colour.
      SwitchMaterialToEditMode();
      UpdateEditorMaterialColor(PreviewRemoveColor);
      // The order matters: all colliders go on first, then the next call turns off those listed in
      // PreviewDisableColliders.
      UpdateAllColliderEnable(true);
      UpdateCustomPreviewObjectEnableState(false);
      UpdateSocketEnable(false);
      break;
    case StateType::Preview:
      Object().SetLocalScale(EditorScale());
      SwitchMaterialToPreviewMode();
      // Shows the builder's present answer at once, so the preview doesn't start with the colour
      // of an earlier check.
      UpdateAllowPlacementMaterial(builder->AllowPlacement);
      UpdateAllColliderEnable(false);
      UpdateCustomPreviewObjectEnableState(false);
      UpdateSocketEnable(false);
      break;
  }
  // A piece without a visible appearance is hidden once placed and shown while previewed or
  // edited. For other pieces the active flag is left alone.
  if (!PlacedIsVisibleAppearance) Object().SetActive(state != StateType::Placed);
  // The queries that follow see the new scale and place.
  Physics::SyncTransforms();
  SetCurrentState(state);
}

void PieceBehaviour::SetCurrentState(StateType state) {
  _CurrentState = state;
  // This only switches the listed objects off. Switching them on again for a placed piece is left
  // to ChangeState, so calling this alone with Placed leaves them disabled.
  if (state == StateType::Placed) return;
  for (const Handle<SceneObject>& object : PreviewDisableObjects) {
    if (object) object->SetActive(false);
  }
  for (const Handle<Component>& behaviour : PreviewDisableBehaviours) {
    if (behaviour) behaviour->SetEnabled(false);
  }
  for (const Handle<Collider>& collider : PreviewDisableColliders) {
    if (collider) collider->SetEnabled(false);
  }
}

void PieceBehaviour::UpdateCustomPreviewObjectEnableState(bool enabled) {
  for (const Handle<SceneObject>& object : PreviewDisableObjects)
    SceneObjectHelper::SetSceneObjectActive(object, enabled);
  for (const Handle<Component>& behaviour : PreviewDisableBehaviours) {
    if (behaviour) behaviour->SetEnabled(enabled);
  }
  for (const Handle<Collider>& collider : PreviewDisableColliders) {
    if (collider) collider->SetEnabled(enabled);
  }
}

void PieceBehaviour::UpdateAllColliderEnable(bool isEnable) {
  // Before InitPiece there is no collider list and the call does nothing; colliders added after it
  // are not reached either.
  if (!Colliders) return;
  for (const Handle<Collider>& collider : *Colliders) {
    if (collider) collider->SetEnabled(isEnable);
  }
}

void PieceBehaviour::SetScaleToPreview() { Object().SetLocalScale(EditorScale()); }

void PieceBehaviour::SetScaleToNormal() { Object().SetLocalScale(kOne); }

void PieceBehaviour::SetActive(bool isActive) {
  SceneObjectHelper::SetSceneObjectActive(&Object(), isActive);
}

// Geometry

Bounds PieceBehaviour::LocalBoundsToWorldBounds(const Bounds& bounds) const {
  return MathExtension::ConvertBoundsToWorld(&Object(), bounds);
}

// Returns a reference to a member that the next call overwrites, so copy the points to keep them.
// Vertices listed in TopVertexList take precedence over the box of MeshBounds.
std::vector<Vector3>& PieceBehaviour::GetWorldTopVertexsByBounds() {
  const Vector3 max = MeshBounds.Max(), min = MeshBounds.Min();
  if (TopVertexList.empty()) {
    // The corners go round the top face in order, so neighbours in the list share an edge.
    TempTopVertexs = {
        {max.x, max.y, max.z}, {min.x, max.y, max.z}, {min.x, max.y, min.z}, {max.x, max.y, min.z}};
  } else {
    TempTopVertexs.assign(TopVertexList.begin(), TopVertexList.end());
  }
  return LocalVertexsToWorld(TempTopVertexs);
}

std::vector<Vector3>& PieceBehaviour::GetWorldBottomVertexsByBounds() {
  // The maximum corner mirrored: the bottom corners of a box around the piece's origin.
  const Vector3 max = MeshBounds.Max();
  if (BottomVertexList.empty()) {
    // Only the maximum is read: with a maximum of (1, 0.5, 2) the bottom lies at y = -0.5,
    // whatever the box's minimum is.
    TempBottomVertexs = {
        {max.x, -max.y, max.z}, {-max.x, -max.y, max.z}, {-max.x, -max.y, -max.z}, {max.x, -max.y, -max.z}};
  } else {
    TempBottomVertexs.assign(BottomVertexList.begin(), BottomVertexList.end());
  }
  return LocalVertexsToWorld(TempBottomVertexs);
}

Vector3 PieceBehaviour::GetWorldTopCenterVertexsByBounds() const {
  return Object().TransformPoint({MeshBounds.center.x, MeshBounds.Max().y, MeshBounds.center.z});
}

std::vector<Vector3>& PieceBehaviour::LocalVertexsToWorld(std::vector<Vector3>& vertexs) const {
  // Converts in place, so each list may pass through only once. That is why the callers refill
  // their temporary list from local points every time and never hand over TopVertexList or
  // BottomVertexList.
  for (Vector3& vertex : vertexs) vertex = Object().TransformPoint(vertex);
  return vertexs;
}

Vector3 PieceBehaviour::CurrentPosition() const { return Object().Position(); }

Vector3 PieceBehaviour::CurrentRotation() const { return Object().EulerAngles(); }

// Removal

void PieceBehaviour::DestroyPiece(PieceLinkedStateChangeCollecter* linkedStateChangeCollecter) {
  // A preview is left wholly untouched, Reset included, so its owner has to clear it away by other
  // means.
  if (_CurrentState == StateType::Preview) return;
  for (const auto& socket : Sockets) {
    if (socket) socket->ResetSocket();
  }
  UnlinkAllPiece(linkedStateChangeCollecter);
  // Has to be last, since it clears the piece's ID and links, which the unlinking above works on.
  Reset();
}

void PieceBehaviour::Reset() {
  PieceDataID = 0;
  PieceID = 0;
  GroupID = 0;
  BuildingLayer = 0;
  PieceCurrentLevel = 0;
  // Health goes back to full and not to 0, so a piece taken up again doesn't start out with no
  // health.
  PieceCurrentHp = PieceMaxHp = kFullHp;
  PlayerRoleID.clear();
  // Written directly because ChangeState would need a builder and would switch materials,
  // colliders and objects on a piece that is being put away.
  _CurrentState = StateType::Placed;
  LastState = StateType::Preview;
  // The model instance goes back to the resource manager, and the handle is cleared next so that
  // the piece can't touch or return it a second time.
  if (PieceCurrentModelObj) ResourceManager::CollectResourceInstance(PieceCurrentModelObj);
  PieceCurrentModelObj = nullptr;
  // A new number sets model loads begun before the reset apart from those begun after it.
  ++ModelLoadGeneration;
  // The preview material is shared with the template and its other copies: the piece only lets go of it.
  PreviewMaterial = nullptr;
  Object().SetActive(false);
  Object().SetParent(nullptr);
  LinkedPieceMap.clear();
  LinkedPieceInfos.clear();
  if (CurrentDoorAniController) CurrentDoorAniController->Reset();
  CurrentIsShowModelObj = true;
  // The placed materials go back on before the edit copies are destroyed, or the renderers could
  // be left holding destroyed materials.
  SwitchMaterialToPlacedMode();
  ClearEditModeMaterial();
}

// Identity

bool PieceBehaviour::IsLocalCharacterPiece() const {
  return PlayerRoleID == UnitManager::Instance().GetLocalPlayerGuid();
}

OrdinalResourceLoader& PieceBehaviour::CurrentResourceLoader() {
  // The loader is the build manager's and is only borrowed here, so don't hold the reference
  // beyond the manager's life.
  return BuildManager::Instance().GetResourceLoader();
}

}  // namespace qx
