/*
 * Keeps one trigger collider and moves it from socket to socket. InitSocketCollider shapes the
 * collider, switches it on, stores the binding and only then moves the object, because
 * UpdatePosition does nothing while unbound. ResetSocketCollider switches the collider off and
 * drops the binding but keeps the collider, which the next InitCollider reshapes or replaces.
 */
#include "building/socket/socket_collider.h"

#include "building/extensions/scene_object_extension.h"
#include "building/piece_behaviour.h"
#include "building/socket/socket_behaviour.h"
#include "core/game_layer.h"
#include "engine/physics/collider.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"

namespace qx {

using namespace Building::Socket;

QX_TYPE(SocketCollider, Component) {}

namespace Building::Socket {
namespace {

// Hidden and not saved with the scene, in the editor's terms.
constexpr int kHiddenFlags = 61;

}  // namespace

void SocketCollider::InitCollider(const SocketBehaviour& socketInfo) {
  const bool attachment = socketInfo.Type == SocketType::Attachment;
  // A pooled collider may have stood on a socket of the other kind: its shape would probe the wrong space.
  if (CurrentCollider && attachment != (dynamic_cast<BoxCollider*>(CurrentCollider.Get()) != nullptr)) {
    CurrentCollider->SetEnabled(false);
    CurrentCollider->Destroy();
    // Clearing the handle leads into the creation branch below, which makes the other shape.
    CurrentCollider = nullptr;
  }
  if (!CurrentCollider) {
    SceneObject* object = &Object();
    if (attachment) {
      CurrentCollider = Extensions::SceneObjectExtension::AddBoxCollider(
          object, socketInfo.AttachmentBounds.extents, socketInfo.AttachmentBounds.center, true,
          kHiddenFlags);
    } else {
      CurrentCollider = Extensions::SceneObjectExtension::AddSphereCollider(
          object, socketInfo.Radius, socketInfo.Center, true, kHiddenFlags);
    }
    Object().SetLayer(GameLayer::LAYER_PIECE);
    // A new collider was given its measures on creation, so the reshaping below is for reused
    // ones.
    return;
  }
  // The same kind of socket: the shape takes its measures.
  if (auto* sphere = dynamic_cast<SphereCollider*>(CurrentCollider.Get())) {
    sphere->SetCenter(socketInfo.Center);
    sphere->SetRadius(socketInfo.Radius);
  } else if (auto* box = dynamic_cast<BoxCollider*>(CurrentCollider.Get())) {
    box->SetCenter(socketInfo.AttachmentBounds.center);
    box->SetSize(socketInfo.AttachmentBounds.extents);
  }
}

void SocketCollider::InitSocketCollider(const std::shared_ptr<SocketBehaviour>& socketInfo,
                                        Handle<PieceBehaviour> bindPiece) {
  // A null socket changes nothing: an earlier binding and its collider stay as they were.
  if (!socketInfo) return;
  InitCollider(*socketInfo);
  EnableCollider(true);
  BindPiece = bindPiece;
  BindSocketInfo = socketInfo;
  UpdatePosition();
}

void SocketCollider::ResetSocketCollider() {
  EnableCollider(false);
  BindPiece = nullptr;
  BindSocketInfo = nullptr;
}

bool SocketCollider::ColliderIsEnabled() const { return CurrentCollider && CurrentCollider->IsEnabled(); }

void SocketCollider::UpdatePosition() {
  if (IsReset()) return;
  // The position is copied once, not followed, so this has to be called again after the owner or
  // the socket moves.
  Object().SetPosition(BindSocketInfo->GetPosition());
}

void SocketCollider::EnableCollider(bool isEnabled) {
  if (CurrentCollider) CurrentCollider->SetEnabled(isEnabled);
}

}  // namespace Building::Socket
}  // namespace qx
