#pragma once

class btRigidBody;

namespace qx {
class RigidBody;
}

namespace qx::physics {

// Starts or stops simulating the body.
void SetSimulated(RigidBody& body, bool simulated);
// Up to date with its object; null unless it is simulated.
btRigidBody* SimulatedTwin(const RigidBody& body);

// One fixed step: syncs transforms, moves the bodies, and reports collisions and triggers.
void StepSimulation();

}  // namespace qx::physics
