#pragma once

#include "engine/base/handle.h"
#include "engine/math/vector.h"
#include "engine/physics/contact_listener.h"

namespace qx {

// One ongoing collision of a unit's visual.
struct CollisionInfo {
  void Init(const Collision& collision) {
    m_rSceneObj = collision.object;
    m_rCollider = collision.collider;
    m_iPointCount = static_cast<int>(std::min(collision.contacts.size(), m_arPoints.size()));
    std::copy_n(collision.contacts.begin(), m_iPointCount, m_arPoints.begin());
    m_bValid = true;
  }
  void Reset() { *this = {}; }
  void SetInvalid() { m_bValid = false; }
  bool IsValid() const { return m_bValid; }

  // The other party.
  Handle<SceneObject> m_rSceneObj;
  Handle<Collider> m_rCollider;
  int m_iPointCount = 0;
  std::array<ContactPoint, 10> m_arPoints;
  bool m_bValid = false;
  bool ended = false;  // Since the last frame step, which drops it even if the contact has begun again.
};

}  // namespace qx
