#include "engine/physics/bullet/narrow_phase.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <gtest/gtest.h>

#include <cstring>

namespace qx::physics {
namespace {

// Leaves `pattern` in the stack below the caller, where the next call's locals will lie.
[[gnu::noinline]] void FillStackBelow(unsigned char pattern) {
  volatile unsigned char room[1 << 16];
  for (size_t i = 0; i < sizeof room; ++i) room[i] = pattern;
}

[[gnu::noinline]] std::vector<Contact> ContactsOfFarBoxes() {
  // A large turned box high above a small one: the solver for boxes gives up on its first axis at once.
  const btBoxShape large(btVector3(1e30, 2e30, 3e30)), small(btVector3(1, 1, 1));
  const Probe probe{
      &large, btTransform(btQuaternion(btVector3(1, 1, 1).normalized(), 0.37), btVector3(1.5, 1e31, 0))};
  std::vector<Contact> contacts;
  ForEachContact(probe, {&small, btTransform::getIdentity()}, kInfinity,
                 [&](const Contact& contact) { contacts.push_back(contact); });
  return contacts;
}

TEST(NarrowPhase, ShapesFarApartGiveTheSameContactWhateverTheStackHeld) {
  FillStackBelow(0x11);
  const std::vector<Contact> once = ContactsOfFarBoxes();
  FillStackBelow(0x77);
  const std::vector<Contact> again = ContactsOfFarBoxes();
  ASSERT_EQ(once.size(), 1u);
  ASSERT_EQ(again.size(), 1u);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_TRUE(std::isfinite(once[0].point[axis])) << axis;
    EXPECT_EQ(std::memcmp(&once[0].point[axis], &again[0].point[axis], sizeof(double)), 0) << axis;
    EXPECT_EQ(std::memcmp(&once[0].normal[axis], &again[0].normal[axis], sizeof(double)), 0) << axis;
  }
  // The large box's lowest corner is still far above the small one.
  EXPECT_GT(once[0].gap, 1e30);
  EXPECT_EQ(once[0].gap, again[0].gap);
}

}  // namespace
}  // namespace qx::physics
