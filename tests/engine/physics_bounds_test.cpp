#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "engine/math/random.h"
#include "engine/physics/bullet/shape.h"

namespace qx::physics {
namespace {

// A box that a derived kind gives the shape; it must be asked, whatever its base does.
struct Padded : btBoxShape {
  Padded() : btBoxShape({1, 1, 1}) {}
  void getAabb(const btTransform& pose, btVector3& min, btVector3& max) const override {
    btBoxShape::getAabb(pose, min, max);
    min -= btVector3(1, 1, 1);
    max += btVector3(1, 1, 1);
  }
};

bool SameBits(const btVector3& a, const btVector3& b) {
  for (int axis = 0; axis < 3; ++axis) {
    if (std::bit_cast<uint64_t>(a[axis]) != std::bit_cast<uint64_t>(b[axis])) return false;
  }
  return true;
}

TEST(ShapeExtents, GiveTheShapesOwnBoxToTheLastBitAtAnyPose) {
  btBoxShape box({0.3, 1.7, 0.05});
  box.setMargin(kRounding);
  const btCapsuleShape capsule(0.35, 1.1);
  const btSphereShape sphere(0.6);
  const Padded padded;
  const btCollisionShape* shapes[] = {&box, &capsule, &sphere, &padded};

  Random random(11);
  for (const btCollisionShape* shape : shapes) {
    const Extent extent(*shape);
    for (int pose = 0; pose < 200; ++pose) {
      // Far from the origin, where the last bits of a sum are the coarsest, and turned every way.
      const btVector3 at(random.Range(-9000.0f, 9000.0f), random.Range(-50.0f, 50.0f),
                         random.Range(-9000.0f, 9000.0f));
      const btQuaternion turn = pose % 4 ? btQuaternion(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                                        random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f))
                                               .normalized()
                                         : btQuaternion::getIdentity();
      const btTransform placed(turn, at);
      const Box expected = BoxAround(*shape, placed), got = extent.Around(*shape, placed);
      EXPECT_TRUE(SameBits(got.min, expected.min) && SameBits(got.max, expected.max))
          << shape->getName() << " at pose " << pose;
    }
  }
}

// A swept box keeps, number by number, what the library's setMin and setMax keep: which of -0 and +0, or of a
// number and NaN, stays shows in the bits.
TEST(SweptBoxes, KeepTheLibrarysChoiceAmongZerosEndlessAndUndefinedNumbers) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  const double numbers[] = {0.0, -0.0, 1.5, -2.25, 1e-310, -1e300, 1e300, inf, -inf, nan, -nan};
  for (const double a : numbers) {
    for (const double b : numbers) {
      for (const double c : numbers) {
        const btVector3 min(a, -b, c), max(b, a, -c), motion(c, b, -a);
        Box expected{min, max};
        expected.min.setMin(min + motion);
        expected.max.setMax(max + motion);
        const Box swept = Box{min, max}.Swept(motion);
        EXPECT_TRUE(SameBits(swept.min, expected.min) && SameBits(swept.max, expected.max))
            << a << " " << b << " " << c;
      }
    }
  }
}

}  // namespace
}  // namespace qx::physics
