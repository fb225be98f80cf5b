/*
 * Puts colliders into a scene and asks the static Physics queries about them: rays, lines, sphere
 * and box casts, overlaps and penetrations. Some tests check figures that can be worked out by
 * hand. Others cast thousands of rays or shapes from a fixed seed and hash the bits of what they
 * meet, so the order of random draws, of colliders and of queries is part of the expected digest.
 * The later tests look at when a change to a collider reaches the queries, at the neighbourhood
 * cache and at allocations. A move is seen after Physics::SyncTransforms, while enabling, resizing
 * or destroying needs no sync.
 */
#include <limits>
#include <thread>

#include "engine/base/crypto.h"
#include "engine/graphics/mesh.h"
#include "engine/math/random.h"
#include "tests/engine/physics_test_scene.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

using PhysicsQueries = EngineTest;

// The choice of `convex` decides what a hit can tell: the tests expect a triangle index from the
// plain mesh and a negative one from the convex hull.
MeshCollider& AddCubeMesh(const Vector3& position, bool convex = false) {
  auto& collider = AddAt<MeshCollider>(position);
  collider.SetSharedMesh(Mesh::Of(Primitive::Cube));
  collider.SetConvex(convex);
  return collider;
}

// The ray starts at y = 10 and has no end, so ground above that height is out of its reach. It
// uses the default layers and trigger mode.
std::optional<RaycastHit> Down(float x, float z) { return Physics::Raycast({{x, 10, z}, kDown}); }

TEST_F(PhysicsQueries, FindEveryKindOfColliderAtItsScale) {
  // The capsule sits at y = -1 because doubling its scale makes it reach 2 above its centre. Its
  // top is then at 1 like the others', and one set of expectations serves all six.
  Collider* colliders[] = {&AddAt<BoxCollider>({0, 0, 0}),       &AddAt<SphereCollider>({10, 0, 0}),
                           &AddAt<CapsuleCollider>({20, -1, 0}), &AddCubeMesh({30, 0, 0}),
                           &AddCubeMesh({40, 0, 0}, true),       &AddCubeMesh({50, 0, 0})};
  for (Collider* collider : colliders) collider->Object().SetLocalScale({2, 2, 2});
  // A negative scale mirrors the triangles and so turns their winding round, yet the normal must
  // still point up. The y scale stays 2, which keeps the top at 1.
  colliders[5]->Object().SetLocalScale({-3, 2, 1});

  for (Collider* collider : colliders) {
    const float x = collider->Object().Position().x;
    SCOPED_TRACE(x);
    // Both casts travel 9 to a top at y = 1: the ray from 10 to 1, and the centre of the sphere
    // from 10.5 to 1.5, where its radius of 0.5 touches. The distance is that of the centre, not
    // of the contact point.
    for (const auto& hit : {Down(x, 0), Physics::SphereCast({{x, 10.5f, 0}, kDown}, 0.5f)}) {
      ASSERT_TRUE(hit);
      EXPECT_EQ(hit->collider, collider);
      EXPECT_THAT(hit->point, IsNear(Vector3(x, 1, 0)));
      EXPECT_THAT(hit->normal, IsNear(kUp));
      EXPECT_NEAR(hit->distance, 9, 1e-3f);
      // Only the two meshes left as triangles, at 30 and 50, name a triangle. The convex one at 40
      // counts as a solid shape and gives a negative index.
      EXPECT_EQ(hit->triangle_index >= 0, x == 30 || x == 50);
    }
    // This start lies within each of the shapes. A solid must not report itself, and a mesh must
    // not be met on the back of its triangles.
    EXPECT_FALSE(Physics::Raycast({{x, 0, 0}, kUp})) << "from inside";
    // The top is 9 away, so a ray of 8.9 ends just short of it.
    EXPECT_FALSE(Physics::Raycast({{x, 10, 0}, kDown}, 8.9f));
  }
}

TEST_F(PhysicsQueries, NameTheTriangleOfTheSourceMesh) {
  const Ref<Mesh> mesh = Mesh::Of(Primitive::Sphere);
  // The join ends the cooking before the collider takes the mesh, so the two threads never use it
  // at the same time.
  std::thread([&] { MeshCollider::Cook(mesh); }).join();
  AddAt<MeshCollider>(kZero).SetSharedMesh(mesh);
  // The mean of a triangle's corners lies on its face. Five times as far out is well outside the
  // sphere, and the line back to the centre passes through that same point. The index must count
  // triples in mesh->indices, in whatever order the search keeps its triangles.
  for (int triangle : {50, 99, 200}) {
    Vector3 middle;
    for (int i = 0; i < 3; ++i) middle += mesh->positions[mesh->indices[3 * triangle + i]] / 3.0f;
    EXPECT_EQ(Physics::Linecast(middle * 5.0f, kZero).value().triangle_index, triangle);
  }
}

// Spheres and capsules are measured against triangles on their own, apart from other shapes.
TEST_F(PhysicsQueries, RoundShapesMeetTrianglesAtTheirFacesEdgesAndCorners) {
  // A right triangle on the ground with legs of 2 along x and z, its third edge on x + z = 2. The
  // order of its corners turns its face up, towards the falling spheres.
  MeshData triangle;
  triangle.positions = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}};
  triangle.indices = {0, 1, 2};
  AddAt<MeshCollider>({0, 0, 0}).SetSharedMesh(MakeAsset<Mesh>(triangle));
  // Spheres of radius 0.5 let fall from 5 m onto the face and beside each edge and corner.
  const auto fall = [](float away) { return 5 - std::sqrt(0.25f - away * away); };
  // A sphere beside an edge or corner stops when its centre is sqrt(0.25 - away²) above the
  // ground. At (-0.3, 1) it is 0.3 from the edge, so the centre halts at 0.4 after falling 4.6. At
  // (1.2, 1.2) the slanted edge is (2.4 - 2) / sqrt(2) away. For the corners the squares add up:
  // (-0.3, -0.3) gives 0.09 + 0.09 = 0.18.
  const struct {
    Vector2 at;
    float distance;
  } drops[] = {{{0.5f, 0.5f}, 4.5f},
               {{-0.3f, 1}, fall(0.3f)},
               {{1, -0.3f}, fall(0.3f)},
               {{1.2f, 1.2f}, fall(0.4f / std::sqrt(2.0f))},
               {{-0.3f, -0.3f}, fall(std::sqrt(0.18f))},
               {{-0.2f, 2.2f}, fall(std::sqrt(0.08f))},
               {{2.3f, -0.1f}, fall(std::sqrt(0.1f))}};
  for (const auto& drop : drops) {
    SCOPED_TRACE(testing::PrintToString(std::pair(drop.at.x, drop.at.y)));
    const auto hit = Physics::SphereCast({{drop.at.x, 5, drop.at.y}, kDown}, 0.5f, 10);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, drop.distance, 1e-3f);
  }
  // With a radius of 0.5, a centre 0.51 beyond the edge at x = 0 passes by with 0.01 to spare.
  EXPECT_FALSE(Physics::SphereCast({{-0.51f, 5, 1}, kDown}, 0.5f, 10)) << "beside the edge";

  // Capsules that lie across an edge of a cube, the top one and an upright one.
  const Vector3 cube(10, 0, 0);
  // At this scale the cube reaches 1 from its centre on each axis, so the offsets (1, 1, 0) and
  // (1, 0, 1) below are the middles of two of its edges.
  AddCubeMesh(cube).Object().SetLocalScale({2, 2, 2});
  std::array<Handle<Collider>, 1> found;
  // `along` is at right angles to `out` in both cases, so the middle of the capsule is its nearest
  // point to the edge, and `away` is exactly the gap between the edge and the capsule's axis.
  for (const auto& [edge, out, along] : {std::tuple(Vector3(1, 1, 0), Vector3(1, 1, 0), Vector3(1, -1, 1)),
                                         std::tuple(Vector3(1, 0, 1), Vector3(1, 0, 1), Vector3(1, 1, -1))}) {
    const auto capsule = [&](float away) {
      const Vector3 middle = cube + edge + Normalized(out) * away;
      return Capsule{middle - Normalized(along), middle + Normalized(along), 0.3f};
    };
    // The radius is 0.3, so an axis 0.31 away misses by 0.01 and one 0.29 away overlaps by as
    // much. At 0.2 the way out is 0.3 - 0.2 = 0.1, straight away from the edge.
    EXPECT_EQ(Physics::OverlapCapsule(capsule(0.31f), found), 0);
    ASSERT_EQ(Physics::OverlapCapsule(capsule(0.29f), found), 1);
    const Penetration way_out = Physics::ComputePenetration(capsule(0.2f), *found[0]).value();
    EXPECT_THAT(way_out.direction * way_out.distance, IsNear(Normalized(out) * 0.1f));
  }
}

TEST_F(PhysicsQueries, TerrainHasItsDiagonalAndHolesAndNoBack) {
  // Only the middle point of the 3 by 3 heights is raised, to 1, and the last of the four cells,
  // from (1, 1) to (2, 2), is a hole.
  AddTerrain({0, 0}, 2, [](Vector2 p) { return p == Vector2(1, 1) ? 1.0f : 0.0f; }, {0, 0, 0, 1});
  // The middle of the first cell tells which way its diagonal runs. Joined from (0, 0) to (1, 1)
  // the heights 0 and 1 give 0.5, while the other diagonal would give 0. In the next cell the same
  // rule joins two points of height 0, hence 0 at (1.5, 0.5).
  EXPECT_NEAR(Down(0.5f, 0.5f).value().point.y, 0.5f, 1e-4f);
  EXPECT_NEAR(Down(1.5f, 0.5f).value().point.y, 0, 1e-4f);
  // This point is also a corner of the hole, but the cells around it still hold ground there. The
  // hit carries no triangle index, as terrain is not a mesh.
  EXPECT_NEAR(Down(1, 1).value().point.y, 1, 1e-4f);
  EXPECT_LT(Down(1, 1)->triangle_index, 0);
  // The outermost corner still belongs to the ground.
  EXPECT_TRUE(Down(2, 0));
  EXPECT_FALSE(Down(1.5f, 1.5f));
  // From below the ray passes through, since terrain is met only from above.
  EXPECT_FALSE(Physics::Raycast({{0.5f, -1, 0.4f}, kUp}));
  // Along the border of a row of holes, the ground beside it is still met.
  AddTerrain({10, 0}, 2, [](Vector2) { return 0.0f; }, {0, 0, 1, 1});
  // The line runs along z = 1, the border between the row with ground and the row of holes. It
  // falls from 1 to -1 while x grows by 1, so it meets height 0 half way, at x = 11.
  EXPECT_NEAR(Physics::Linecast({10.5f, 1, 1}, {11.5f, -1, 1}).value().point.x, 11, 1e-4f);
  // Two by two points need four heights, and the error has to say how many were given.
  EXPECT_THAT(ErrorOf([] { HeightField({2, 2}, {1, 1}, {0, 0, 0}); }), HasSubstr("3 heights"));
}

TEST_F(PhysicsQueries, SlantedCastsNeverSlipThroughDistantTerrain) {
  // Near 3000 neighbouring floats are about 0.00024 apart, which is why the checks below allow
  // 2e-3. The ground stays between -2 and 2, so a ray from y = 5 falls by 7 at most and drifts by
  // up to 21 along x or z, well inside the 32 cells on either side.
  AddTerrain({3000, 3000}, 64, [](Vector2 p) { return std::sin(p.x * 0.7f) + std::cos(p.y * 0.4f); });
  Random random(1);
  for (int i = 0; i < 500; ++i) {
    const Ray ray({3032, 5, 3032}, Vector3(random.Range(-3.0f, 3.0f), -1, random.Range(-3.0f, 3.0f)));
    // value() throws if the ray slips through, so a miss fails the test by itself.
    const RaycastHit hit = Physics::Raycast(ray).value();
    // Three checks on each ray: a ray straight down at the same place finds the same height, the
    // sphere arrives before its centre line would, and when it stops its centre is one radius from
    // the contact.
    ASSERT_NEAR(hit.point.y, Down(hit.point.x, hit.point.z).value().point.y, 2e-3f);
    const RaycastHit touch = Physics::SphereCast(ray, 0.3f).value();
    ASSERT_LT(touch.distance, hit.distance);
    ASSERT_NEAR(Distance(ray.PointAt(touch.distance), touch.point), 0.3f, 2e-3f);
  }
}

// Adds the numbers of a hit, or of none, and which of `colliders` it names, to `digest`.
void AddHit(Digest& digest, const std::vector<Handle<Collider>>& colliders,
            const std::optional<RaycastHit>& hit) {
  // The collider goes in by its place in the list rather than by its handle, so the digest does
  // not depend on how handles are numbered. A miss gives -1, and a collider that is not in the
  // list gives the list's size.
  const float index = hit ? std::ranges::find(colliders, hit->collider) - colliders.begin() : -1.0f;
  // A miss adds the numbers of an empty hit, as many as a hit does, so a ray that starts or stops
  // hitting changes the digest.
  const RaycastHit none;
  const RaycastHit& h = hit ? *hit : none;
  for (const float value : {h.point.x, h.point.y, h.point.z, h.normal.x, h.normal.y, h.normal.z, h.distance,
                            static_cast<float>(h.triangle_index), index})
    digest.Add({reinterpret_cast<const uint8_t*>(&value), sizeof value});
}

// Where a ray stops reaches the server and the other players, so it must come out the same to the bit on
// every machine and after every change to how it is found. Rays of all kinds (straight down onto corners and
// borders of cells, level along the grid, slanted, short, endless) at terrains that are shifted, turned,
// scaled and holed, and at a scaled and turned mesh and at convex shapes. The ground is made with sums alone,
// which every processor rounds alike.
TEST_F(PhysicsQueries, GiveTheSameBitsForEveryKindOfRay) {
  // Each draw comes from this one generator. An added, dropped or reordered draw shifts all that
  // follow and so changes the digest, even when the queries are unchanged.
  Random random(40);
  const auto turn = [&] {
    // Braces, since their items are taken in order.
    return Normalized(Quaternion{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                                 random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)});
  };
  // The place is ignored and the next number is drawn, so the ground depends on the order in which
  // AddTerrain asks for its heights.
  const auto rough = [&](Vector2) { return random.Range(-1.5f, 1.5f); };
  std::vector<Handle<Collider>> colliders;
  std::vector<uint8_t> holes(64);
  // The same cell may be drawn twice, so there are up to six holes among the 64 cells.
  for (int i = 0; i < 6; ++i) holes[random.Range(0, 64)] = 1;
  colliders.push_back(AddTerrain({0, 0}, 8, rough, holes));
  for (const Vector3& scale : {Vector3(1.5f, 0.75f, 1.25f), Vector3(2, 0.5f, 4)}) {
    TerrainCollider& terrain = AddTerrain({0, 0}, 8, rough);
    // The list holds one and then two colliders here, which puts the terrains at x = 20 and 40,
    // clear of each other. Only the first is turned as well; the second, with a scale of 2 along
    // x, stays in line with the axes.
    terrain.Object().SetPosition({colliders.size() * 20.0f, 0.25f, -3});
    terrain.Object().SetLocalScale(scale);
    if (scale.x != 2) terrain.Object().SetRotation(turn());
    colliders.push_back(terrain);
  }
  TerrainCollider& fine = AddAt<TerrainCollider>({-20, 0.5f, 0});
  std::vector<float> heights(13 * 13);
  for (float& height : heights) height = random.Range(-1.0f, 1.0f);
  fine.SetHeights(MakeAsset<HeightField>(Vector2Int(13), Vector2(8.4f, 6.6f), heights));
  colliders.push_back(fine);
  Collider& cube = AddCubeMesh({-10, 0, 20});
  cube.Object().SetLocalScale({-3, 2, 1.5f});
  cube.Object().SetRotation(turn());
  colliders.push_back(cube);
  colliders.push_back(AddBox({10, 0, 20}, {2, 1, 3}));
  colliders.back()->Object().SetRotation(turn());
  colliders.push_back(AddAt<SphereCollider>({20, 0, 20}));

  Digest digest(Digest::Kind::Sha256);
  // Only hits are added. A miss leaves no mark of its own, but it shortens the data and so still
  // changes the digest.
  const auto add = [&](const RaycastHit& hit) {
    const auto index = std::ranges::find(colliders, hit.collider) - colliders.begin();
    for (const float value :
         {hit.point.x, hit.point.y, hit.point.z, hit.normal.x, hit.normal.y, hit.normal.z, hit.distance,
          static_cast<float>(hit.triangle_index), static_cast<float>(index)})
      digest.Add({reinterpret_cast<const uint8_t*>(&value), sizeof value});
  };
  const Vector3 levels[] = {kRight, kLeft, kForward, kBack};
  int hits_found = 0;
  for (int i = 0; i < 4000; ++i) {
    // Aiming within the bounds of a collider picked at random makes most kinds of ray likely to
    // meet something, however far apart the colliders stand.
    const Bounds around = colliders[random.Range(0, std::ssize(colliders))]->WorldBounds();
    const auto inside = [&] {
      return around.Min() +
             (around.Max() - around.Min()) * Vector3{random.Value(), random.Value(), random.Value()};
    };
    // The start and the direction are drawn in separate statements, so their order is fixed.
    // Raising the start by up to 4 puts many rays above the shape, while some still begin inside
    // it.
    Vector3 from = inside();
    from.y += random.Range(0.0f, 4.0f);
    Vector3 direction = inside() - from;
    switch (i % 4) {
      case 0:  // Onto a corner, a border or the inside of a cell.
        // x is taken down to a half and z to the nearest whole number: (3.7, 2.6) becomes (3.5,
        // 3), the middle of a border between unit cells, and (3.2, 2.6) becomes (3, 3), a corner.
        from = Vector3(std::floor(from.x * 2) / 2, from.y, std::round(from.z));
        direction = kDown;
        break;
      case 1:  // Along a row or a column of cells.
        // The start is moved back by 10 so that the ray comes in from outside. Along x it follows
        // the middle of a row of unit cells, and along z it follows the border between two
        // columns.
        from = Vector3(std::round(from.x), from.y, std::floor(from.z) + 0.5f) - levels[i / 4 % 4] * 10.0f;
        direction = levels[i / 4 % 4];
        break;
      default:
        break;
    }
    // Every third ray is endless. Since 3 and 4 share no factor, each kind of ray above comes both
    // endless and limited.
    const float distance = i % 3 ? random.Range(0.0f, 20.0f) : kInfinity;
    if (const auto hit = Physics::Raycast({from, direction}, distance)) add(*hit), ++hits_found;
    // The draw happens whether or not the line hits. The factor runs up to 12, so the line may
    // stop short of the place aimed at or go far past it.
    if (const auto hit = Physics::Linecast(from, from + direction * random.Range(0.0f, 12.0f))) add(*hit);
    std::array<RaycastHit, 3> all;
    const int count = Physics::RaycastAll({from, direction}, all, distance);
    for (int n = 0; n < count; ++n) add(all[n]);
  }
  // Without this a digest could be made up of very few hits and show little. Misses are not
  // counted, nor are hits of the lines and of RaycastAll.
  EXPECT_GT(hits_found, 1500);
  EXPECT_EQ(ToHex(digest.Finish()), "70857e809dafc739905dfa7974468416a44e755b7dc6691874d3257d94361663");
}

// Shapes cast at every kind of collider, the same to the bit: spheres and boxes, turned or not, onto the
// corners and borders of cells where neighbouring triangles are met at the same distance, along flat tops
// where they graze, and from inside. The figure was taken before the casts kept their nearest contact in
// place instead of copying it.
TEST_F(PhysicsQueries, GiveTheSameBitsForEveryKindOfShapeCast) {
  Random random(42);
  const auto turn = [&] {
    const float x = random.Range(-1.0f, 1.0f), y = random.Range(-1.0f, 1.0f), z = random.Range(-1.0f, 1.0f);
    // The first item is drawn last, after x, y and z. Drawing it in its written place would give
    // other turns and another digest.
    return Normalized(Quaternion{random.Range(-1.0f, 1.0f), x, y, z});
  };
  std::vector<uint8_t> holes(64);
  for (int i = 0; i < 6; ++i) holes[random.Range(0, 64)] = 1;
  std::vector<Handle<Collider>> colliders;
  colliders.push_back(AddTerrain(
      {0, 0}, 8, [&](Vector2) { return random.Range(-1.5f, 1.5f); }, holes));
  colliders.push_back(AddTerrain({0, 0}, 8, [](Vector2) { return 0.0f; }));
  // Flat ground at y = 0.25, mirrored along x and shifted by a negative zero, so that the sign of
  // a zero takes part in the sums.
  colliders.back()->Object().SetPosition({-0.0f, 0.25f, 20});
  colliders.back()->Object().SetLocalScale({-1.5f, 1, 0.75f});
  colliders.push_back(AddCubeMesh({-10, 0, 0}));
  colliders.back()->Object().SetLocalScale({-3, 2, 1.5f});
  colliders.back()->Object().SetRotation(turn());
  colliders.push_back(AddCubeMesh({-10, 0, 20}));
  colliders.back()->Object().SetLocalScale({4, 2, 4});
  colliders.push_back(AddCubeMesh({-20, 0, 20}, true));
  colliders.back()->Object().SetLocalScale({3, 2, 3});
  colliders.push_back(AddBox({10, 0, 20}, {2, 1, 3}));
  colliders.back()->Object().SetRotation(turn());
  colliders.push_back(AddAt<SphereCollider>({20, 0, 20}));
  colliders.push_back(AddAt<CapsuleCollider>({20, 0, 0}));
  colliders.back()->Object().SetEulerAngles({80, 20, 0});

  Digest digest(Digest::Kind::Sha256);
  const auto add = [&](const RaycastHit& hit) {
    const auto index = std::ranges::find(colliders, hit.collider) - colliders.begin();
    for (const float value :
         {hit.point.x, hit.point.y, hit.point.z, hit.normal.x, hit.normal.y, hit.normal.z, hit.distance,
          static_cast<float>(hit.triangle_index), static_cast<float>(index)})
      digest.Add({reinterpret_cast<const uint8_t*>(&value), sizeof value});
  };
  int hits_found = 0;
  for (int i = 0; i < 3000; ++i) {
    const Bounds around = colliders[random.Range(0, std::ssize(colliders))]->WorldBounds();
    const float x = random.Value(), y = random.Value(), z = random.Value();
    Vector3 from = around.Min() + (around.Max() - around.Min()) * Vector3{x, y, z};
    // Every fifth size is a multiple of a quarter, so that it meets the grid exactly: a draw of
    // 2.6 rounds to 3 and gives 0.75. A size of 0 can come up, which leaves a sphere without
    // radius and a box without extent.
    const float size = i % 5 ? random.Range(0.0f, 1.0f) : std::round(random.Range(0.0f, 4.0f)) / 4;
    Vector3 direction = around.center - from;
    switch (i % 3) {
      case 0:  // Down onto a corner or a border of cells.
        // The centre starts size + 1 above the highest point, so the sphere begins 1 clear of the
        // bounds.
        from = Vector3(std::round(from.x * 2) / 2, around.Max().y + size + 1, std::round(from.z));
        direction = kDown;
        break;
      case 1:  // Level, just clear of the top.
        // With an odd i the lowest point of the sphere is level with the top and grazes it; with
        // an even one it passes a thousandth above. The start is 8 to the left, so the cast has a
        // way to go before the place it was aimed at.
        from = Vector3(from.x, around.Max().y + size + (i % 2 ? 0.0f : 1e-3f), from.z) - kRight * 8.0f;
        direction = i % 4 == 1 ? kRight : Vector3(1, 0, 1);
        break;
      default:
        break;
    }
    const float distance = i % 4 ? random.Range(0.0f, 16.0f) : kInfinity;
    if (const auto hit = Physics::SphereCast({from, direction}, size, distance)) add(*hit), ++hits_found;
    std::array<RaycastHit, 3> all;
    for (int n = 0, count = Physics::SphereCastAll({from, direction}, size, all, distance); n < count; ++n)
      add(all[n]);
    const Quaternion rotation = i % 2 ? turn() : Quaternion(1, 0, 0, 0);
    // The box has a different half extent on each axis, so that mixing up two axes would show. At
    // size 1 it measures 2 by 1 by 1.5.
    const Vector3 half(size, size * 0.5f, size * 0.75f);
    for (int n = 0, count = Physics::BoxCastAll({from, direction}, half, rotation, all, distance); n < count;
         ++n)
      add(all[n]);
  }
  EXPECT_GT(hits_found, 1000);
  EXPECT_EQ(ToHex(digest.Finish()), "cc0aa7de50e9916595402adc9fd60caffe97256d08a1b9e8f31664cc601cd30f");
}

// The same for rays whose numbers are signed zeros, tiny, endless or undefined, at terrains shifted by signed
// zeros, turned, mirrored and of cells that are no power of two: each of these takes its own way through the
// sums, and a zero's sign or a NaN shows there first.
TEST_F(PhysicsQueries, GiveTheSameBitsForRaysOfZerosEndlessAndUndefinedNumbers) {
  Random random(41);
  const auto rough = [&](Vector2) { return random.Range(-1.5f, 1.5f); };
  std::vector<Handle<Collider>> colliders;
  colliders.push_back(AddTerrain({0, 0}, 8, rough));
  colliders.push_back(AddTerrain({0, 0}, 8, rough));
  colliders.back()->Object().SetPosition({-0.0f, -0.0f, 20});
  colliders.push_back(AddTerrain({0, 0}, 8, rough));
  colliders.back()->Object().SetPosition({20, 0.25f, -0.0f});
  colliders.back()->Object().SetRotation(Euler(0, 90, 0));
  colliders.push_back(AddTerrain({0, 0}, 8, rough));
  colliders.back()->Object().SetPosition({20, 0, 20});
  colliders.back()->Object().SetLocalScale({-1.5f, 1, 0.75f});
  colliders.push_back(AddBox({-10, 0, 0}, {2, 1, 3}));

  Digest digest(Digest::Kind::Sha256);
  // Unlike in the two tests above, misses are added too, since with such numbers whether a ray
  // hits at all is part of the answer.
  const auto add = [&](const std::optional<RaycastHit>& hit) { AddHit(digest, colliders, hit); };
  // The order matters: the first four are finite and zero or close to it, and the draw from
  // Range(0, 4) below relies on that. The endless and undefined ones come after them.
  const float specials[] = {
      0.0f, -0.0f, 1e-30f, -1e-45f, kInfinity, -kInfinity, std::numeric_limits<float>::quiet_NaN()};
  int hits_found = 0;
  for (int i = 0; i < 3000; ++i) {
    const Bounds around = colliders[random.Range(0, std::ssize(colliders))]->WorldBounds();
    const auto inside = [&] {
      return around.Min() +
             (around.Max() - around.Min()) * Vector3{random.Value(), random.Value(), random.Value()};
    };
    Vector3 from = inside() + kUp * 2.0f;
    Vector3 direction = i % 2 ? kDown : inside() - from;
    for (int axis = 0; axis < 3; ++axis) {
      // About a third of the axes get a zero or tiny number, which makes rays level or nearly so.
      // Then one in twelve gets any special number, which may replace the first. These are kept
      // rare so that enough rays still hit something.
      if (random.Range(0, 3) == 0) direction[axis] = specials[random.Range(0, 4)];
      if (random.Range(0, 12) == 0) direction[axis] = specials[random.Range(0, std::ssize(specials))];
      if (random.Range(0, 8) == 0) from[axis] = specials[random.Range(0, std::ssize(specials))];
    }
    // Two rounds out of three take a special length, so zero, negative, endless and undefined
    // lengths all get their turn.
    const float distance =
        i % 3 ? specials[random.Range(0, std::ssize(specials))] : random.Range(0.0f, 20.0f);
    const auto hit = Physics::Raycast({from, direction}, distance);
    hits_found += hit.has_value();
    add(hit);
    add(Physics::Linecast(from, from + direction * random.Range(0.0f, 12.0f)));
    std::array<RaycastHit, 2> all;
    const int count = Physics::RaycastAll({from, direction}, all, distance);
    for (int n = 0; n < count; ++n) add(all[n]);
  }
  EXPECT_GT(hits_found, 500);
  EXPECT_EQ(ToHex(digest.Finish()), "f9fd025025d734d209a4217948ab9d4818f7640da265e8d7b972bf29bfc02a47");
}

// Rays straight down and up onto places close to a cell's diagonal, at either side of it and on it, over
// steep and flat ground, mirrored and scaled: near the diagonal both triangles of the cell may be met.
TEST_F(PhysicsQueries, GiveTheSameBitsForRaysBesideTheDiagonalsOfCells) {
  Random random(42);
  const auto steep = [&](Vector2) { return random.Range(-6.0f, 6.0f); };
  std::vector<Handle<Collider>> colliders;
  colliders.push_back(AddTerrain({0, 0}, 8, steep));
  colliders.push_back(AddTerrain({0, 0}, 8, [](Vector2 p) { return p.x * 0.25f; }));
  colliders.back()->Object().SetPosition({20, 0, 0});
  colliders.push_back(AddTerrain({0, 0}, 8, steep));
  colliders.back()->Object().SetPosition({40, 0.5f, 0});
  colliders.back()->Object().SetLocalScale({-1.5f, 2, 0.75f});
  colliders.push_back(AddTerrain({0, 0}, 8, steep));
  colliders.back()->Object().SetPosition({60, 0, 0});
  colliders.back()->Object().SetLocalScale({3, 0.5f, -2});

  Digest digest(Digest::Kind::Sha256);
  const auto add = [&](const std::optional<RaycastHit>& hit) { AddHit(digest, colliders, hit); };
  // Steps across the diagonal in units of a cell, from none at all to nearly half a cell. They lie
  // close together where the choice between the two triangles may change.
  const float aside[] = {0, 1e-6f, 1e-5f, 1e-4f, 2e-4f, 1e-3f, 0.01f, 0.0156f, 0.0157f, 0.02f, 0.1f, 0.4f};
  int hits_found = 0;
  for (const Handle<Collider>& collider : colliders) {
    const Bounds bounds = collider->WorldBounds();
    const Vector3 size = bounds.Max() - bounds.Min();
    for (int i = 0; i < 300; ++i) {
      // A place on a diagonal, in the cell's own units, moved across it.
      const int x = random.Range(0, 8), z = random.Range(0, 8);
      // The step changes with each ray and the side with every twelve, so 24 rays go through all
      // the steps on both sides.
      const float along = random.Value(), across = aside[i % std::size(aside)] * (i / 12 % 2 ? 1.0f : -1.0f);
      // Adding to x what is taken from z moves the place at right angles to the line x = z.
      // Dividing by the 8 cells gives a share of the bounds, so the same sum serves terrains of
      // any scale.
      const Vector3 local((x + along + across) / 8, 0, (z + along - across) / 8);
      const Vector3 place = bounds.Min() + size * local;
      const bool up = i % 5 == 0;
      const Vector3 from(place.x, up ? bounds.Min().y - 1 : bounds.Max().y + 1, place.z);
      // The tallest ground spans -6 to 6 at a scale of 2, which is 24 high. With the 1 that the
      // start stands clear, a length of 40 goes through all of it.
      const auto hit = Physics::Raycast({from, up ? kUp : kDown}, 40);
      hits_found += hit.has_value();
      add(hit);
      std::array<RaycastHit, 2> all;
      const int count = Physics::RaycastAll({from, up ? kUp : kDown}, all, 40);
      for (int n = 0; n < count; ++n) add(all[n]);
    }
  }
  // Of 4 times 300 rays, every fifth goes up, which leaves 960 going down. Some of those are moved
  // past the border and may miss.
  EXPECT_GT(hits_found, 700);
  EXPECT_EQ(ToHex(digest.Finish()), "f57ec088abe5fc3d60b9484cb796d2ca3583a3f0f04328f1255e3e315f166329");
}

TEST_F(PhysicsQueries, KeepTheNearestThatMaskAndTriggerModeAllow) {
  std::vector<Handle<Collider>> row;
  // The boxes are added out of order, so that the order of the hits must come from distance and
  // not from age. By distance they are row[0], row[2], row[3] and row[1], and row[2] alone is on
  // layer 31.
  for (int z : {2, 8, 4, 6}) row.push_back(AddAt<BoxCollider>({0, 0, z}, z == 4 ? 31 : 0));
  row[0]->SetTrigger(true);
  // There is room for two hits while up to four match, so a query must keep the nearest and not
  // the first it comes across. The sphere around the start of the ray must give the same colliders
  // in the same order. Both arrays are compared in full, so places beyond the count must stay
  // empty in each.
  const auto firsts = [](LayerMask layers, Triggers triggers) {
    std::array<RaycastHit, 2> hits;
    std::array<Handle<Collider>, 2> found;
    const int count = Physics::RaycastAll({kZero, kForward}, hits, kInfinity, layers, triggers);
    EXPECT_EQ(Physics::OverlapSphere(kZero, 20, found, layers, triggers), count);
    EXPECT_THAT(found, ElementsAre(hits[0].collider, hits[1].collider));
    return std::vector(found.begin(), found.begin() + count);
  };
  EXPECT_THAT(firsts(kAllLayers, Triggers::Hit), ElementsAre(row[0], row[2]));
  EXPECT_THAT(firsts(MaskOf(0), Triggers::Ignore), ElementsAre(row[3], row[1]));
  // The new layer counts without a sync. Layer 31 now holds row[2] at 4 and row[1] at 8.
  row[1]->Object().SetLayer(31);
  EXPECT_THAT(firsts(MaskOf(31), Triggers::Hit), ElementsAre(row[2], row[1]));
  // Each is found for what it has become.
  row[0]->SetTrigger(false);
  // The two swap roles, and row[1] has left layer 0. Ignoring triggers therefore leaves row[0]
  // alone, and asking for them adds row[3].
  row[3]->SetTrigger(true);
  EXPECT_THAT(firsts(MaskOf(0), Triggers::Ignore), ElementsAre(row[0]));
  EXPECT_THAT(firsts(MaskOf(0), Triggers::Hit), ElementsAre(row[0], row[3]));
}

TEST_F(PhysicsQueries, ACastThatStartsInsideReportsItOnlyAmongAllHits) {
  AddFloor();
  const Handle<Collider> ceiling = AddBox({0, 2.5f, 0}, {4, 1, 4});
  const Ray up({0, 0.1f, 0}, kUp);
  // The sphere reaches down to 0.1 - 0.3 = -0.2 and so starts inside the floor. The single cast
  // passes over the floor and goes on to the ceiling.
  EXPECT_EQ(Physics::SphereCast(up, 0.3f).value().collider, ceiling);

  for (bool sphere : {true, false}) {
    std::array<RaycastHit, 4> hits;
    ASSERT_EQ(sphere ? Physics::SphereCastAll(up, 0.3f, hits)
                     : Physics::BoxCastAll(up, Vector3(0.3f), Euler(0, 30, 0), hits),
              2);
    // What the shape starts inside comes first, at distance 0. There is no point of first contact
    // to give, so the point is zero. The ceiling's underside is at 2, hence 2 - 0.1 - 0.3 = 1.6
    // for the other hit; turning the box about y does not change its height.
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[0].point, kZero);
    EXPECT_NEAR(hits[1].distance, 1.6f, 1e-3f);
  }
}

TEST_F(PhysicsQueries, OverlapsAndPenetrationsGoByTheShapeNotItsBounds) {
  for (Collider* wall : {static_cast<Collider*>(&AddAt<BoxCollider>(kZero)),
                         static_cast<Collider*>(&AddCubeMesh({0, 20, 0}))}) {
    // Turned by 45 degrees, the wall has a face 1 from its centre in the direction of `out`, while
    // its bounds reach 1.41 along x and z. A place 1.31 along `out` is about (0.93, 0.93), inside
    // the bounds but outside the wall.
    wall->Object().SetLocalPose(wall->Object().Position(), Euler(0, 45, 0), {2, 4, 2});
    Physics::SyncTransforms();
    const Vector3 center = wall->Object().Position(), out = Normalized(Vector3(1, 0, 1));
    const auto capsule = [&](float away) {
      return Capsule{center + out * away + kDown, center + out * away + kUp, 0.3f};
    };
    std::array<Handle<Collider>, 2> found;
    EXPECT_EQ(Physics::OverlapCapsule(capsule(1.31f), found), 0);
    EXPECT_EQ(Physics::OverlapCapsule(capsule(1.29f), found), 1);
    // The box turned like the wall shows it a flat face 0.3 from its centre and stays 0.01 clear.
    // Unturned, it points an edge at the wall that reaches 0.3 * 1.41 = 0.42, and so overlaps.
    EXPECT_EQ(Physics::OverlapBox(center + out * 1.31f, Vector3(0.3f), Euler(0, 45, 0), found), 0);
    EXPECT_EQ(Physics::OverlapBox(center + out * 1.31f, Vector3(0.3f), kIdentity, found), 1);
    EXPECT_FALSE(Physics::ComputePenetration(capsule(1.31f), *wall));
    // The axis is 0.1 from the face and the radius is 0.3, so the capsule has to move 0.2 along
    // `out`. The direction is the way for the capsule to go, not the wall.
    const Penetration way_out = Physics::ComputePenetration(capsule(1.1f), *wall).value();
    EXPECT_THAT(way_out.direction * way_out.distance, IsNear(out * 0.2f));
  }
}

TEST_F(PhysicsQueries, SeeMovesAtTheSyncAndEverythingElseAtOnce) {
  BoxCollider& box = AddAt<BoxCollider>(kZero);
  // Moved before anything has asked for it, the new box is found where it stands now, without a
  // sync.
  box.Object().SetPosition({5, 0, 0});
  EXPECT_TRUE(Down(5, 0));

  // From here on a move waits: the box is still found at 5 until SyncTransforms carries it to 10.
  box.Object().SetPosition({10, 0, 0});
  EXPECT_TRUE(Down(5, 0));
  Physics::SyncTransforms();
  EXPECT_TRUE(Down(10, 0) && !Down(5, 0));

  box.SetEnabled(false);
  EXPECT_FALSE(Down(10, 0));
  // A move made while the box is disabled needs no sync, because enabling it again takes up its
  // current place.
  box.Object().SetPosition({15, 0, 0});
  box.SetEnabled(true);
  EXPECT_TRUE(Down(15, 0));

  // At 15 and 4 wide, the box now reaches to 17.
  box.SetSize({4, 1, 1});
  EXPECT_TRUE(Down(16.9f, 0));
  box.Object().DestroyNow();
  EXPECT_FALSE(Down(15, 0));
}

TEST_F(PhysicsQueries, CollidersGoneBetweenAMoveAndTheSyncAreLeftOutAndTheRestStillMove) {
  BoxCollider* boxes[] = {&AddAt<BoxCollider>({0, 0, 0}), &AddAt<BoxCollider>({5, 0, 0}),
                          &AddAt<BoxCollider>({10, 0, 0}), &AddAt<BoxCollider>({15, 0, 0})};
  // All four moves are now waiting for the sync, which must cope with two of the colliders being
  // gone by then.
  for (BoxCollider* box : boxes) box->Object().SetPosition(box->Object().Position() + Vector3(0, 0, 20));
  boxes[0]->Object().DestroyNow();
  // Only the collider goes here and its object stays, whereas the line above removes the whole
  // object. Both ways must take the waiting move with them.
  boxes[2]->DestroyNow();
  // It may take the storage of one just gone.
  BoxCollider& newcomer = AddAt<BoxCollider>({30, 0, 0});
  newcomer.Object().SetPosition({30, 0, 20});
  Physics::SyncTransforms();
  // The two that went must be found neither at the old place nor at the new one. The rest, with
  // the newcomer, must be at the new place only.
  for (const float x : {0, 10}) EXPECT_FALSE(Down(x, 0) || Down(x, 20)) << x;
  for (const float x : {5, 15, 30}) EXPECT_TRUE(Down(x, 20) && !Down(x, 0)) << x;

  boxes[1]->Object().SetPosition({5, 0, 40});
  boxes[3]->Object().DestroyNow();
  Physics::SyncTransforms();
  EXPECT_TRUE(Down(5, 40) && !Down(5, 20));
  EXPECT_FALSE(Down(15, 20));
}

TEST_F(PhysicsQueries, ACapsuleLaidDownAndMovedLiesAlongItsNewAxis) {
  CapsuleCollider& capsule = AddAt<CapsuleCollider>(kZero);
  capsule.SetHeight(4);
  EXPECT_TRUE(Down(0, 0) && !Down(1.5f, 0));
  // The direction is the number of the axis: 0 for x, 1 for y and 2 for z. With a height of 4 the
  // capsule reaches 2 each way along it, so 1.5 is covered on its axis and missed on the others.
  // The change shows without a sync.
  capsule.SetDirection(0);
  EXPECT_TRUE(Down(1.5f, 0) && !Down(0, 1.5f));

  capsule.Object().SetPosition({10, 0, 0});
  Physics::SyncTransforms();
  EXPECT_TRUE(Down(11.5f, 0) && Down(8.5f, 0) && !Down(10, 1.5f));
  capsule.SetDirection(2);
  EXPECT_TRUE(Down(10, 1.5f) && !Down(11.5f, 0));
  capsule.SetDirection(1);
  EXPECT_TRUE(Down(10, 0) && !Down(10, 1.5f) && !Down(11.5f, 0));
  // A new centre and a move together: both offsets must add up to (20, 3), with nothing left at
  // the object's own place.
  capsule.SetCenter({0, 0, 3});
  capsule.Object().SetPosition({20, 0, 0});
  Physics::SyncTransforms();
  EXPECT_TRUE(Down(20, 3) && !Down(20, 0));
}

TEST_F(PhysicsQueries, SearchALayerForAsLongAsAnyOfItsCollidersIsThere) {
  BoxCollider& first = AddAt<BoxCollider>(kZero, 3);
  BoxCollider& second = AddAt<BoxCollider>({5, 0, 0}, 3);
  const auto down = [](float x, int layer = 3) {
    return Physics::Raycast({{x, 10, 0}, kDown}, kInfinity, MaskOf(layer)).has_value();
  };
  EXPECT_TRUE(down(0) && down(5));
  // One of the two goes, so the layer must still be searched. Once the second has gone too it is
  // empty, and enabling the first must bring it back into the search.
  first.SetEnabled(false);
  EXPECT_TRUE(!down(0) && down(5)) << "the layer still holds one";
  second.Object().DestroyNow();
  EXPECT_FALSE(down(5));
  first.SetEnabled(true);
  EXPECT_TRUE(down(0)) << "the layer holds one again";
  // Layer 7 has been empty until now, so it has to join the search while layer 3 leaves it.
  first.Object().SetLayer(7);
  EXPECT_TRUE(!down(0) && down(0, 7));
}

TEST_F(PhysicsQueries, InANeighbourhoodFindWhatTheWholeWorldWould) {
  const Handle<Collider> floor = AddFloor(), near = AddBox({1, 0.5f, 0}, Vector3(1)),
                         far = AddBox({30, 0.5f, 0}, Vector3(1)), trigger = AddBox({-1, 0.5f, 0}, Vector3(1)),
                         elsewhere = AddAt<BoxCollider>({-2, 0.5f, 0}, 3);
  trigger->SetTrigger(true);
  const auto down = [](float x, LayerMask layers = MaskOf(0, 3), Triggers triggers = Triggers::Ignore) {
    const auto hit = Physics::Raycast({{x, 5, 0}, kDown}, 10, layers, triggers);
    return hit ? hit->collider : Handle<Collider>();
  };

  // While this object lives, queries that fit its bounds and layers may be answered from what it
  // gathered. The checks below must give what a search of the whole world gives.
  const Physics::Neighbourhood around(Bounds::FromMinMax({-3, -6, -3}, {3, 6, 3}), MaskOf(0, 3));
  EXPECT_EQ(down(1), near);
  EXPECT_EQ(down(-1), floor);
  EXPECT_EQ(down(-2), elsewhere);
  // A query for fewer layers than were gathered must still filter. The box on layer 3 drops out
  // and the floor below it is met.
  EXPECT_EQ(down(-2, MaskOf(0)), floor);
  // Beyond it, for other layers and for triggers, which it does not gather, the world is searched as ever.
  EXPECT_EQ(down(30), far);
  EXPECT_EQ(down(-1, kAllLayers, Triggers::Hit), trigger);
  {
    // The inner neighbourhood gathers neither the box nor its layer, so it must not hide the box
    // from queries for other layers. When it ends, the outer one is still alive for the checks
    // that follow.
    const Physics::Neighbourhood inner(Bounds::FromMinMax({-1, -1, -1}, {1, 1, 1}), MaskOf(5));
    EXPECT_EQ(down(1), near);
  }
  // What arrives meanwhile is found too.
  const Handle<Collider> late = AddBox({2, 1, 0}, Vector3(1, 2, 1));
  EXPECT_EQ(down(2), late);
  EXPECT_EQ(down(1), near);
}

// A trail only tells a neighbourhood what to fetch first: whether it is empty, its own, left from before
// colliders went, or nonsense, the neighbourhood finds the same.
TEST_F(PhysicsQueries, InANeighbourhoodFindTheSameWhateverItsTrailHolds) {
  AddFloor();
  std::vector<BoxCollider*> boxes;
  for (int i = 0; i < 300; ++i)
    boxes.push_back(&AddBox({static_cast<float>(i % 20) * 1.5f, 0.5f, static_cast<float>(i / 20) * 1.5f},
                            Vector3(1, 1 + static_cast<float>(i % 7) * 0.1f, 1)));
  // The rays cross the field on a slant, and collider and distance are compared exactly. The
  // neighbourhood ends with the call, and only the trail outlasts it.
  const auto found = [](physics::Trail* trail) {
    const Physics::Neighbourhood around(Bounds::FromMinMax({-1, -6, -1}, {12, 6, 12}), kAllLayers, trail);
    std::vector<std::pair<Handle<Collider>, float>> hits;
    for (float x = -0.5f; x < 11; x += 0.35f) {
      const auto hit = Physics::Raycast({{x, 5, 11 - x}, kDown}, 10, kAllLayers, Triggers::Ignore);
      hits.emplace_back(hit ? hit->collider : Handle<Collider>(), hit ? hit->distance : -1);
    }
    return hits;
  };
  physics::Trail trail, nonsense;
  // A count and node numbers that no search has written, so they must be checked before they are
  // used.
  nonsense.passed = 1000;
  nonsense.nodes.fill(~0u);
  const auto all = found(nullptr);
  // The empty trail is filled by the first run and used by the second, and neither run may change
  // what is found.
  EXPECT_EQ(found(&trail), all);
  EXPECT_GT(trail.passed, 0);
  EXPECT_EQ(found(&trail), all);
  EXPECT_EQ(found(&nonsense), all);
  // The trail still tells of the time before half of the boxes went. The check that the results
  // now differ makes sure the last comparison is not passed by a trail that simply repeats the old
  // ones.
  for (size_t i = 0; i < boxes.size(); i += 2) boxes[i]->Object().DestroyNow();
  const auto fewer = found(nullptr);
  EXPECT_NE(fewer, all);
  EXPECT_EQ(found(&trail), fewer);
}

TEST_F(PhysicsQueries, SurviveNonsenseAndAllocateNothing) {
  AddTerrain({-4, -4}, 8, [](Vector2) { return 0.0f; });
  AddCubeMesh(kZero);
  // Neither the box of undefined size nor the empty mesh below may upset the search. Only the flat
  // terrain and the cube are left to be hit, which makes the two hits expected further down.
  AddBox(kZero, {NAN, 1, 1});
  AddAt<MeshCollider>(kZero).SetSharedMesh(MakeAsset<Mesh>());
  std::array<RaycastHit, 4> hits;
  std::array<Handle<Collider>, 4> found;
  // An undefined start, a direction of no length and an undefined radius each count as a miss.
  EXPECT_FALSE(Down(NAN, 0) || Physics::Raycast({kUp, kZero}) || Physics::SphereCast({kUp, kDown}, NAN));
  EXPECT_EQ(Physics::OverlapSphere(kZero, kInfinity, found), 0);
  EXPECT_EQ(Physics::RaycastAll({kUp, kDown}, hits), 2);
  // From so far off that a cell is lost in the rounding of the ray's length, skimming the ground.
  EXPECT_FALSE(Physics::Raycast({{-1e16f, 0.0005f, 3}, kRight}));
  EXPECT_EQ(0, AllocationsIn([&] {
              Physics::SphereCastAll({kUp, kDown}, 0.2f, hits);
              Physics::OverlapCapsule({kZero, kUp, 0.5f}, found);
            }));
}

TEST_F(PhysicsQueries, CollidersThatComeAndGoNoMoreThanBeforeAllocateNothing) {
  // The mesh and the heights are made once, outside the counted part, so that only the coming and
  // going of colliders is measured.
  const Ref<Mesh> cube = Mesh::Of(Primitive::Cube);
  const auto heights = MakeAsset<HeightField>(Vector2Int(5), Vector2(4), std::vector<float>(25, 0.5f));
  // The first two rounds also fill the scene's own lists.
  for (int round = 0; round < 4; ++round) {
    const uint64_t allocations = AllocationsIn([&] {
      Collider* colliders[] = {&AddAt<BoxCollider>({0, 0, 0}),     &AddAt<SphereCollider>({3, 0, 0}),
                               &AddAt<CapsuleCollider>({6, 0, 0}), &AddAt<MeshCollider>({9, 0, 0}),
                               &AddAt<MeshCollider>({12, 0, 0}),   &AddAt<TerrainCollider>({15, -1, -2})};
      static_cast<MeshCollider*>(colliders[3])->SetSharedMesh(cube);
      static_cast<MeshCollider*>(colliders[4])->SetSharedMesh(cube);
      static_cast<MeshCollider*>(colliders[4])->SetConvex(true);
      static_cast<TerrainCollider*>(colliders[5])->SetHeights(heights);
      for (Collider* collider : colliders) {
        const Vector3 above = collider->Object().Position() + Vector3(0.1f, 10, 0.1f);
        // On a miss the empty hit names no collider, so the check fails with a message instead of
        // throwing.
        EXPECT_EQ(Physics::Raycast({above, kDown}).value_or(RaycastHit{}).collider, collider);
      }
      for (Collider* collider : colliders) collider->Object().DestroyNow();
      // The step is counted as well, so whatever the scene does after the removals must not
      // allocate either.
      Step(1);
    });
    // The collision library keeps the corners of a hull in its own arrays, which only a sanitizer's count
    // would include.
    if (round > 1 && !kCountsLibraryAllocations) {
      EXPECT_EQ(allocations, 0u) << "round " << round;
    }
  }
}

TEST_F(PhysicsQueries, AreOpenToScripts) {
  // The box is 4 high and stands at the origin, so its top is at 2, and the ray from 9 travels 7.
  // The script receives the flag and the hit as two results and reads the list of overlaps from
  // index 0.
  EXPECT_NEAR(RunScript(R"(
    local box = SceneObject.New("Crate"):AddComponent(BoxCollider)
    box.size = Vector3.New(1, 4, 1)
    local found, hit = Physics.Raycast(Vector3.New(0, 9, 0), Vector3.New(0, -1, 0))
    assert(found and hit.collider == box and Physics.OverlapSphere(hit.point, 1)[0] == box)
    return hit.distance)")
                  .As<float>(),
              7, 1e-3f);
}

}  // namespace
}  // namespace qx
