#pragma once

#include "engine/physics/contact_listener.h"
#include "engine/scene/component.h"

// Ladders, and the triggers at which the local player may get on and off them. All is in client coordinates.
namespace qx {

class Ladder;

// The ways in which a ladder is climbed, and its two ends.
enum class LadderOperatorType { None, Ver, Hor, Top, Bottom };

class LadderAttachement : public Component, public ContactListener {
 public:
  Handle<Ladder> Owner() const { return m_rOwner; }
  void SetLadder(Handle<Ladder> ladder) { m_rOwner = ladder; }

  LadderOperatorType MarkType = LadderOperatorType::Bottom;
  float TransitionTime = 1;  // Seconds to get on or off.

 private:
  Handle<Ladder> m_rOwner;
};

class LadderTakeOn : public LadderAttachement {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  LadderOperatorType DirOperType = LadderOperatorType::Ver;
  float HeightOffset = 0.5f;  // Metres above the ladder's nearer end at which the climb starts.
};

class LadderTakeOff : public LadderAttachement {
 public:
  Vector3 GetTakeOffPos() const;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  Vector3 LocalTakeOffPos;  // Where the climber is put.
  LadderOperatorType OpType = LadderOperatorType::Bottom;
};

// The box collider on its object gives its height and width, whatever the object's scale.
class Ladder : public Component {
 public:
  bool IsValid() const;
  // Towards the side that the climber is on.
  Vector3 GetLadderNormalDir() const;
  Vector3 GetLadderUpDir() const;
  // On the line that the climber's feet follow. Without a box all are the ladder's own position.
  Vector3 GetCenterClimbPos() const;
  Vector3 GetBottomClimbPos() const { return GetCenterClimbPos() + kDown * HalfSize().y; }
  Vector3 GetTopClimbPos() const { return GetCenterClimbPos() + kUp * HalfSize().y; }
  Vector3 HalfSize() const;

  void OnStart() override;

  Handle<LadderAttachement> BottomTakeOn, TopTakeOn, BottomTakeOff, TopTakeOff;
  Vector3 Direction{0, 180, 0};  // Euler angles from the object's forward axis to the ladder's facing.
  float Seperator = 0.15f;       // Metres from the ladder to the climbing line.
};

}  // namespace qx
