#pragma once

#include "building/build_manager.h"
#include "building/builder/builder_behaviour.h"
#include "building/manager/builder_controller.h"
#include "core/log_subsystem.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/material.h"
#include "engine/graphics/renderer.h"
#include "protocol/items/building.script.h"
#include "resources/resource_manager.h"
#include "tests/building/building_test.h"
#include "units/kinds/local_charactor.h"

namespace qx {

// The builder of the local player "1", who stands at the origin, with its own camera at the caster's origin.
// The caster stands 2 m up, 4 m behind him, looking along +z. The ground is a slab of terrain whose top is at
// height 0. Floors (data id 302, category 7) are 2 × 0.2 × 2 templates that the manager holds.
class BuilderTest : public BuildingTest {
 protected:
  using BuildMode = Building::Builder::BuildMode;
  using Builder_ = Building::Builder::BuilderBehaviour;
  static constexpr int kFloor = 302, kFloorCategory = 7;

  BuilderTest() {
    LogSubsystem::bPrintLogImmediate = true;
    player_ = &Create<LocalCharactor>(1, Model(kSkeleton));
    // The character holds the manager's loader until it loads its visual, which it need not do here.
    BuildManager::Instance().GetResourceLoader().Clear();
    BuildManager::Instance().GetResourceLoader().UpdateEnabled(true);
    caster_ = &SceneObject::Create("Caster");
    caster_->SetPosition({0, 2, -4});
    camera_ = &SceneObject::Create("Eye", caster_).AddComponent<Camera>();
    Builder().Init(player_, camera_);
    ground_ = &Slab({0, -0.5f, 0}, {200, 1, 200});
    Floor();
    BuildManager::Instance().SetAddPieceCallBack(
        [this](const std::shared_ptr<Network::Info::PROTO_BUILDING::PIECE_INFO>& info) {
          sent_.push_back(info);
        });
    Physics::SyncTransforms();
  }
  ~BuilderTest() override {
    BuilderController::OnEditorPreviewChangeCallBack = nullptr;
    BuilderController::OnNormalPreviewChangeCallBack = nullptr;
  }

  // A template of a piece kind, registered with the build manager.
  static PieceBehaviour& Template(int dataID, int category, const Vector3& size) {
    SceneObject& object = SceneObject::Create(fmt::format("Template {}", dataID));
    object.AddComponent<BoxCollider>().SetSize(size);
    SceneObject::Create("Model", &object).AddComponent<MeshRenderer>();
    auto& piece = object.AddComponent<PieceBehaviour>();
    piece.PieceDataID = dataID;
    piece.CategoryID = category;
    piece.MeshBounds = Bounds::FromSize(kZero, size);
    // Shared, as the scripts load it: a piece never hands back what it did not take from the cache.
    piece.PreviewMaterial = ResourceManager::LoadResourceSync<Material>("World/Painted");
    BuildManager::Instance().AddPieceTemplate(&piece);
    return piece;
  }
  static PieceBehaviour& Floor() { return Template(kFloor, kFloorCategory, {2, 0.2f, 2}); }

  // A piece of the local player that the build manager knows.
  static PieceBehaviour& Own(const Vector3& position, const Vector3& size = kOne,
                             const std::string& role = kLocalRole) {
    PieceBehaviour& piece = Piece(position, size, role);
    BuildManager::Instance().AddPiece(role, &piece);
    return piece;
  }

  // Selects the template and enters placement; the preview exists after the first frame and stands after
  // the second.
  static void Preview(int dataID = kFloor) {
    Builder().SelectTemplate(dataID, 0, nullptr);
    Builder().ChangeMode(BuildMode::Placement);
    Step(2);
  }
  // Turns the caster to look at a point.
  void Aim(const Vector3& point) {
    caster_->SetRotation(LookRotation(point - caster_->Position()));
    Physics::SyncTransforms();
  }

  LocalCharactor* player_ = nullptr;
  SceneObject* caster_ = nullptr;
  SceneObject* ground_ = nullptr;
  Camera* camera_ = nullptr;
  std::vector<std::shared_ptr<Network::Info::PROTO_BUILDING::PIECE_INFO>> sent_;
};

}  // namespace qx
