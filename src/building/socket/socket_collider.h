#pragma once

#include <memory>
#include <vector>

#include "engine/scene/component.h"

namespace qx {
class Collider;
class PieceBehaviour;
}  // namespace qx

namespace qx::Building::Socket {

class SocketBehaviour;

// A trigger on the piece layer that stands on one socket of a piece, so that rays and box queries can find
// sockets. They are pooled, and moved onto the sockets around the piece being placed.
class SocketCollider : public Component {
 public:
  // Takes the socket's shape, switches the collider on and moves onto the socket.
  void InitSocketCollider(const std::shared_ptr<SocketBehaviour>& socketInfo,
                          Handle<PieceBehaviour> bindPiece);
  void ResetSocketCollider();
  bool IsReset() const { return !BindPiece || !BindSocketInfo; }
  bool ColliderIsEnabled() const;
  // Onto the socket's world position; nothing while unbound.
  void UpdatePosition();
  void EnableCollider(bool isEnabled);
  // A sphere for a socket and a box for an attachment. A later socket of the same kind reshapes it, one of
  // the other kind makes it again.
  void InitCollider(const SocketBehaviour& socketInfo);

  Handle<Collider> CurrentCollider;
  Handle<PieceBehaviour> BindPiece;
  std::shared_ptr<SocketBehaviour> BindSocketInfo;
};

}  // namespace qx::Building::Socket
