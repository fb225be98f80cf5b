/*
 * Puts the same casts and contact queries to a height field twice, with a MoveQueries and without,
 * and requires the two answers to agree bit for bit. The plain query is the reference, so no
 * expected contact is written down. The first test draws terrains, probes and queries at random,
 * the second goes through places where triangles meet, and the third works at distances where
 * doubles are coarse. Answers are compared as strings from BitsOf, with "none" for a cast that
 * meets nothing.
 */
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/physics/bullet/height_field_shape.h"
#include "engine/physics/bullet/narrow_phase.h"
#include "engine/physics/height_field.h"

namespace qx::physics {
namespace {

// Copying the bits of each number into an integer makes the comparison stricter than == on
// doubles: 0.0 and -0.0 differ, and a NaN equals another with the same bits. The triangle and the
// side are part of the string, so the same point reached through a neighbouring triangle counts as
// a difference.
std::string BitsOf(const Contact& contact) {
  std::string bits;
  for (const double number : {contact.point.x(), contact.point.y(), contact.point.z(), contact.normal.x(),
                              contact.normal.y(), contact.normal.z(), contact.gap, contact.travel}) {
    uint64_t word;
    std::memcpy(&word, &number, sizeof word);
    bits += std::to_string(word) + " ";
  }
  return bits + std::to_string(contact.triangle) + (contact.from_behind ? " behind" : "");
}

// The queries of a move pass by the triangles that cannot be the contact they give, and so must give what the
// plain queries give, to the bit: on terrains of every cell size, even and uneven, steep, scaled, turned and
// far from the origin, for probes near corners and diagonals of cells, small and larger than a cell, and for
// casts that run along the cells' diagonals, long and short.
TEST(MoveQueries, GiveWhatThePlainQueriesGiveOnEveryKindOfTerrain) {
  // The fixed seed makes a failure come back on the next run. All the choices below draw from this
  // one generator, so a draw added or taken away changes everything after it.
  std::mt19937_64 bits(12);
  // The shift leaves 53 bits, as many as a double holds exactly, so the result is at least 0 and
  // stays below 1.
  const auto unit = [&] { return static_cast<double>(bits() >> 11) * 0x1p-53; };
  const auto range = [&](double low, double high) { return low + (high - low) * unit(); };
  // A value listed twice is drawn twice as often: among {0, 0, 30, 3000, 1e5} zero comes up two
  // times in five.
  const auto pick = [&](std::initializer_list<double> among) { return among.begin()[bits() % among.size()]; };
  const auto any_way = [&] { return btVector3(range(-1, 1), range(-1, 1), range(-1, 1)).normalized(); };
  int differences = 0;
  for (int terrain = 0; terrain < 100; ++terrain) {
    const double cell_x = pick({0.01, 0.05, 0.3, 1, 2.5, 100});
    // Half the terrains have square cells. The others draw the second side on its own, so a cell
    // can be as narrow as 0.01 by 100.
    const double cell_z = unit() < 0.5 ? cell_x : pick({0.01, 0.05, 0.3, 1, 2.5, 100});
    const int cells_x = 1 + static_cast<int>(bits() % 12), cells_z = 1 + static_cast<int>(bits() % 12);
    // Heights go with the shorter side of a cell: 0 gives flat ground, and 8 gives slopes far
    // steeper than a probe could rest on.
    const double bumps = std::min(cell_x, cell_z) * pick({0, 0.05, 0.5, 2, 8});
    // Heights belong to the corners, one more each way than the cells: 12 by 12 cells take 169
    // heights. Holes below belong to the cells, 144 of them.
    std::vector<float> heights((cells_x + 1) * (cells_z + 1));
    for (float& height : heights) height = static_cast<float>(range(-bumps, bumps));
    std::vector<uint8_t> holes;
    // An empty vector stands for ground without holes, as four terrains in five have it; in the
    // rest about one cell in five is marked.
    if (unit() < 0.2) {
      holes.resize(cells_x * cells_z);
      for (uint8_t& hole : holes) hole = unit() < 0.2;
    }
    const Vector3 scale = unit() < 0.5 ? Vector3(1) : Vector3(range(0.3, 3), range(0.3, 3), range(0.3, 3));
    const HeightFieldShape field(
        MakeAsset<HeightField>(Vector2Int(cells_x + 1, cells_z + 1),
                               Vector2(cells_x * cell_x, cells_z * cell_z), heights, std::move(holes)),
        scale);
    btTransform pose = btTransform::getIdentity();
    const double far = pick({0, 0, 30, 3000, 1e5});
    // The offset upwards is a tenth of that to the sides, so the axes are rounded by different
    // amounts.
    pose.setOrigin(btVector3(range(-far, far), range(-far, far) / 10, range(-far, far)));
    if (const int turn = static_cast<int>(bits() % 3); turn == 1) {
      pose.setRotation(btQuaternion(btVector3(0, 1, 0), range(-3.2, 3.2)));
    } else if (turn == 2) {
      pose.setRotation(btQuaternion(any_way(), range(-3.2, 3.2)));
    }
    const Placed target{&field, pose};
    // The sides of a cell after scaling, in the field's own axes. Probe sizes, positions and cast
    // lengths are measured by these, so that they suit cells of 0.01 as well as of 100.
    const double metres_x = cell_x * scale.x, metres_z = cell_z * scale.z;

    for (int probe_number = 0; probe_number < 30; ++probe_number) {
      // The floor of 0.01 keeps probes on the tiniest cells from shrinking further. Radii run from
      // 6e-6, which is 0.003 * 0.01 * 0.2, up to 4500 on cells of 100 scaled by 3.
      const double radius =
          pick({0.003, 0.03, 0.3, 1, 5}) * std::max(std::min(metres_x, metres_z), 0.01) * pick({0.2, 1, 3});
      // Half the length between the centres of the capsule's round ends. At 0 the capsule is a
      // ball, which goes through the capsule's code all the same.
      const double half = radius * pick({0, 0.5, 2});
      const btCapsuleShape capsule(radius, 2 * half);
      const btSphereShape sphere(radius);
      const btBoxShape box(btVector3(radius, half + radius, radius * 0.7));
      // Seven probes in ten are capsules, two are spheres and one is a box.
      const int kind = static_cast<int>(bits() % 10);
      const btConvexShape& shape = kind < 7   ? static_cast<const btConvexShape&>(capsule)
                                   : kind < 9 ? static_cast<const btConvexShape&>(sphere)
                                              : static_cast<const btConvexShape&>(box);
      btTransform probe_pose = btTransform::getIdentity();
      if (unit() < 0.2) probe_pose.setRotation(btQuaternion(any_way(), range(-3.2, 3.2)));
      // Over a cell or just beyond the field; anywhere in it, along its diagonal, or by its first corner.
      double across_x = unit(), across_z = unit();
      if (const int where = static_cast<int>(bits() % 3); where == 1) {
        across_z = across_x + range(-0.05, 0.05);
      } else if (where == 2) {
        across_x = range(-0.02, 0.02), across_z = range(-0.02, 0.02);
      }
      // With 3 cells the remainder runs from 0 to 4 and the index from -1 to 3, so one cell beyond
      // either rim is tried too.
      const int x = static_cast<int>(bits() % (cells_x + 2)) - 1,
                z = static_cast<int>(bits() % (cells_z + 2)) - 1;
      // For an upright capsule, -0.5 sinks the centre half its height below the level of the
      // field's origin, 1 stands it on that level and 2.5 lifts it clear. The second term shifts
      // this within the range of the bumps.
      const double y = (radius + half) * range(-0.5, 2.5) + bumps * scale.y * range(-1, 1);
      probe_pose.setOrigin(pose(btVector3((x + across_x) * metres_x, y, (z + across_z) * metres_z)));
      const Probe start{&shape, probe_pose};
      // One object serves all twelve queries, so that anything it keeps from one query is put to
      // the test by the next. A new one for each query would miss answers spoilt by an earlier
      // one.
      MoveQueries move(start);
      for (int query = 0; query < 12; ++query) {
        // The first query is made from the pose that the move was built with. Later ones are
        // displaced from that start, not from the query before, by at most the probe's half height
        // and half a cell.
        const Probe probe =
            query == 0 ? start : start.Moved(any_way() * range(0, radius + half + 0.5 * metres_x));
        std::string moving, plain;
        if (unit() < 0.7) {
          btVector3 direction = any_way();
          // One way in five keeps the random direction. The two along the diagonals are turned
          // with the terrain, or they would cross the cells at an angle; the level one and the one
          // straight down stay in the world's axes.
          if (const int way = static_cast<int>(bits() % 5); way == 1) {
            direction =
                pose.getBasis() * btVector3(metres_x, range(-0.1, 0.1) * metres_x, metres_z).normalized();
          } else if (way == 2) {
            direction =
                pose.getBasis() * btVector3(-metres_x, range(-0.3, 0.3) * metres_x, -metres_z).normalized();
          } else if (way == 3) {
            direction = btVector3(range(-1, 1), 0, range(-1, 1)).normalized();
          } else if (way == 4) {
            direction = btVector3(0, -1, 0);
          }
          // From a ten-millionth of the longer side of a cell to ten times that side: casts that
          // hardly leave their start, and casts that cross much of the field.
          const double length =
              pick({1e-6, 1e-4, 1e-2, 0.05, 0.3, 1}) * std::max(metres_x, metres_z) * pick({0.1, 1, 10});
          // Measured in metres, against the radius or against the cell, so the clearance may be
          // tiny or larger than the probe. One time in four it is 0.
          const double clearance = pick({0, 0.001, 0.02, 0.05}) * pick({1, 0.1 * radius, metres_x});
          const auto moving_cast = Cast(probe, direction, length, target, clearance, &move);
          const auto plain_cast = Cast(probe, direction, length, target, clearance);
          moving = moving_cast ? BitsOf(*moving_cast) : "none";
          plain = plain_cast ? BitsOf(*plain_cast) : "none";
        } else {
          const double reach = pick({0, 0.001, 0.02, 0.1}) * pick({1, radius});
          // Contacts are strung together as they are reported, so the move must give the same ones
          // in the same order, not only the same set.
          ForEachContact(
              probe, target, reach, [&](const Contact& contact) { moving += BitsOf(contact) + "; "; }, &move);
          ForEachContact(probe, target, reach,
                         [&](const Contact& contact) { plain += BitsOf(contact) + "; "; });
        }
        // The count comes second in the condition, so it goes up only for a difference. Five are
        // described, and later ones are still counted for the check at the end, out of 36000
        // queries.
        if (moving != plain && ++differences <= 5) {
          ADD_FAILURE() << "terrain " << terrain << ", probe " << probe_number << ", query " << query
                        << "\n in a move: " << moving << "\n plain:     " << plain;
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// A move tries the triangle that it most likely meets first before the others, and must still give what the
// plain cast gives where several are met at once: straight down onto the corners, edges and diagonals of
// cells, and along them, over flat, tilted and creased ground, for capsules and round ends of several sizes.
TEST(MoveQueries, MeetWhatThePlainCastMeetsWhereSeveralTrianglesAreMetAtOnce) {
  constexpr int kCells = 6;
  // Heights are given by corner and are not scaled with the cell, so cells of half a metre make
  // the same ground twice as steep. The pyramid has its top of 3 at corner (3, 3) and falls by 0.5
  // with each ring of corners.
  const struct {
    const char* ground;
    float (*height)(int x, int z);
  } grounds[] = {
      {"flat", [](int, int) { return 0.0f; }},
      {"tilted", [](int x, int z) { return 0.25f * x + 0.5f * z; }},
      {"creased along x", [](int x, int) { return x % 2 * 0.5f; }},
      {"creased along z", [](int, int z) { return z % 2 * 0.25f; }},
      {"a pyramid", [](int x, int z) { return 3.0f - 0.5f * std::max(std::abs(x - 3), std::abs(z - 3)); }},
      {"a pit", [](int x, int z) { return 0.5f * std::max(std::abs(x - 3), std::abs(z - 3)); }}};
  // In cells: a corner, the middle of two edges, the centre of a cell, then a point on each of the
  // two diagonals, so that one lies on the split whichever way cells are divided. The last lies on
  // no edge or diagonal.
  const double places[][2] = {{3, 3}, {3.5, 3}, {3, 3.5}, {3.5, 3.5}, {3.25, 3.25}, {2.75, 3.25}, {3.3, 3.1}};
  const btVector3 directions[] = {{0, -1, 0},
                                  btVector3(1, 0, 0),
                                  btVector3(0, 0, -1),
                                  btVector3(1, 0, 1).normalized(),
                                  btVector3(-1, -1, 0).normalized(),
                                  btVector3(1, -2, 1).normalized()};
  // The second number is the length between the centres of the round ends, so the ball has none
  // and the first capsule is 1.8 tall.
  const btCapsuleShape capsule(0.3, 1.2), ball(0.5, 0), thin(0.05, 0.5);
  int differences = 0;
  for (const auto& [ground, height] : grounds) {
    std::vector<float> heights;
    // Row by row, x running fastest: the corner (x, z) is at z * 7 + x.
    for (int z = 0; z <= kCells; ++z) {
      for (int x = 0; x <= kCells; ++x) heights.push_back(height(x, z));
    }
    for (const double cell : {1.0, 0.5}) {
      const HeightFieldShape field(
          MakeAsset<HeightField>(Vector2Int(kCells + 1), Vector2(kCells * cell), heights), Vector3(1));
      const Placed target{&field, btTransform::getIdentity()};
      for (const btCapsuleShape* shape : {&capsule, &ball, &thin}) {
        for (const auto& [x, z] : places) {
          // The height of the corner at or below the place, not of the ground right there. On the
          // tilted ground (3.5, 3.5) gets 2.25 where the surface is at 2.625, so that probe starts
          // sunk; on the creased ones some start higher than `above` says.
          const double ground_y = height(static_cast<int>(x), static_cast<int>(z));
          for (const double above : {0.0, 0.02, 0.3}) {
            const double bottom = shape->getHalfHeight() + shape->getRadius();
            const Probe start{shape, btTransform(btMatrix3x3::getIdentity(),
                                                 btVector3(x * cell, ground_y + bottom + above, z * cell))};
            // Shared by the 36 casts from this start, so that a triangle met going down is no
            // advantage or hindrance to a later cast sideways or of another length.
            MoveQueries move(start);
            for (const btVector3& direction : directions) {
              for (const double length : {0.05, 0.5, 3.0}) {
                for (const double clearance : {0.0, 0.02}) {
                  const auto moving = Cast(start, direction, length, target, clearance, &move);
                  const auto plain = Cast(start, direction, length, target, clearance);
                  const std::string moving_bits = moving ? BitsOf(*moving) : "none",
                                    plain_bits = plain ? BitsOf(*plain) : "none";
                  if (moving_bits != plain_bits && ++differences <= 5) {
                    ADD_FAILURE() << ground << ", cells of " << cell << ", at " << x << ", " << z << ", "
                                  << above << " above, going " << direction.x() << ", " << direction.y()
                                  << ", " << direction.z() << " for " << length
                                  << "\n in a move: " << moving_bits << "\n plain:     " << plain_bits;
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// Far from the origin the sums that prove a triangle out of reach are rounded by more than a fixed allowance,
// and the move must still meet the triangles that the plain cast meets there: capsules of several sizes
// resting on rough ground or a little above it, cast down, along it and into it.
TEST(MoveQueries, MeetWhatThePlainCastMeetsFarFromTheOrigin) {
  constexpr int kCells = 8;
  std::mt19937_64 bits(5);
  const auto unit = [&] { return static_cast<double>(bits() >> 11) * 0x1p-53; };
  std::vector<float> heights((kCells + 1) * (kCells + 1));
  for (float& height : heights) height = static_cast<float>(0.4 * unit());
  const HeightFieldShape field(MakeAsset<HeightField>(Vector2Int(kCells + 1), Vector2(kCells), heights),
                               Vector3(1));
  const btCapsuleShape capsule(0.3, 1.2), ball(0.5, 0), tall(0.1, 3);
  const btVector3 directions[] = {{0, -1, 0},
                                  btVector3(1, -0.2, 0.5).normalized(),
                                  btVector3(0, 0, 1),
                                  btVector3(-1, 0, -1).normalized()};
  int differences = 0;
  // Neighbouring doubles are about 0.002 apart at 1e13 and 0.125 apart at 1e15, which is more than
  // the clearance of the casts below.
  for (const double far : {1e13, 4e13, 2e14, 1e15}) {
    btTransform pose = btTransform::getIdentity();
    pose.setOrigin(btVector3(far, far / 10, -far));
    const Placed target{&field, pose};
    for (const btCapsuleShape* shape : {&capsule, &ball, &tall}) {
      const double bottom = shape->getHalfHeight() + shape->getRadius();
      for (int place = 0; place < 60; ++place) {
        // Between 1 and 7 on a field of 8, so a probe starts at least a cell from the rim.
        const double x = 1 + 6 * unit(), z = 1 + 6 * unit();
        // Taken in turn, fifteen places for each height. The smallest can be lost when the far
        // origin is added.
        const double above = std::array{0.0, 1e-4, 0.01, 0.05}[place % 4];
        // The lowest point lies between `above` and `above` + 0.4, the span of the heights, so
        // some probes rest on the ground and others start in it or over it. The sum is rounded
        // once, and both casts start from that same result.
        const Probe start{shape, btTransform(btMatrix3x3::getIdentity(),
                                             pose(btVector3(x, 0.4 + bottom + above - 0.4 * unit(), z)))};
        MoveQueries move(start);
        for (const btVector3& direction : directions) {
          for (const double length : {0.01, 0.3, 2.0}) {
            const auto moving = Cast(start, direction, length, target, 0.02, &move);
            const auto plain = Cast(start, direction, length, target, 0.02);
            const std::string moving_bits = moving ? BitsOf(*moving) : "none",
                              plain_bits = plain ? BitsOf(*plain) : "none";
            if (moving_bits != plain_bits && ++differences <= 5) {
              ADD_FAILURE() << far << " out, at " << x << ", " << z << ", going " << direction.x() << ", "
                            << direction.y() << ", " << direction.z() << " for " << length
                            << "\n in a move: " << moving_bits << "\n plain:     " << plain_bits;
            }
          }
        }
      }
    }
  }
  // Nothing is asked of the contacts themselves, which are coarse out here; only that the move and
  // the plain cast agree in all 8640 casts.
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace qx::physics
