#pragma once

#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "movement/ground/ground_desc.h"

namespace qx {

class CharacterController;
class UnitBase;

// The ground sampler, on the main object of a walking unit's model. Whenever the unit has moved or turned, it
// feels for the ground around it and describes that for the unit's move controller.
class Sloper : public Component {
 public:
  // Degrees by which the slopes within one step plane may differ.
  static inline float s_fGroupAngleGate = 15;

  void SetOwner(UnitBase* owner);
  // This frame's sampling, now.
  void ForceUpdate() { Update(); }
  const GroundDesc& OwnerGroundDesc() const { return m_rOwnerGroundDesc; }

  void OnStart() override;
  void Update() override;

  // All in metres.
  float StepLength = 0.2f;                      // From the centre to the inner ring of samples.
  float DetectUpOffset = 0.8f;                  // Higher ground is not seen.
  float OwnerSphereCastDist = 0.5f;             // How far below itself a unit in the air feels for a contact.
  float OwnerPosToStepPlanePosDistGate = 0.1f;  // How far above the ground it may hang and still land.
  // For ground that changes under a unit that stands still.
  bool ForceUpdateOnce = false, ForceUpdateEveryFrame = false;

 private:
  void FillSamplePoints();
  void SampleGroundPoint(const Vector3& position, int index);

  Handle<UnitBase> m_rOwner;
  Handle<CharacterController> capsule_;  // Found again only when it has none.
  physics::Trail trail_;                 // Of the neighbourhood of its rays.
  GroundSamples samples_;
  SampleTriangles triangles_;
  GroundDesc m_rOwnerGroundDesc;
  Vector3 m_vLastPosition;
  float m_fLastDir = 0;
};

}  // namespace qx
