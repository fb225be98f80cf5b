// The movement course: a stone yard with one of everything that walking, swimming and climbing must cope
// with. It stands on level ground at height 0, within 20 m of its origin, and is entered from the south (-z).

#include "core/game_layer.h"
#include "engine/math/random.h"
#include "sample/generator/generator.h"
#include "sample/generator/shapes.h"

namespace qx::sample {
namespace {

// Nodes name a mesh as this path, "#" and the mesh's name, so the names given to ToMesh must match
// those in the nodes.
const std::string kModel = "World/Course/Course.glb";

constexpr Color kStone{0.62f, 0.6f, 0.56f}, kPaving{0.7f, 0.64f, 0.52f}, kPoolBed{0.5f, 0.68f, 0.66f};
constexpr Color kEasy{0.5f, 0.66f, 0.36f}, kHard{0.87f, 0.68f, 0.3f}, kTooSteep{0.76f, 0.36f, 0.27f};
constexpr Color kWater{0.2f, 0.56f, 0.78f}, kFoam{0.92f, 0.97f, 1}, kTimber{0.5f, 0.33f, 0.19f};

// Everything reaches this far down, in case the ground is not quite level.
constexpr float kFooting = -0.4f;
constexpr float kWall = 0.6f, kFreeboard = 0.1f;
constexpr float kDeep = 1.5f, kShallow = 0.7f;
// The bed at 3, 1.5 of water and 0.1 of rim make 4.6, the height of the deck that the ladder must
// reach.
constexpr float kTowerBed = 3, kTowerTop = kTowerBed + kDeep + kFreeboard;
constexpr float kFallSlope = 30;

// As a height, `from` belongs to the south end and `to` to the north end, so it may run downwards,
// as it does on a pool's beach. Size is taken of widths and depths alone.
struct Span {
  float Middle() const { return (from + to) / 2; }
  float Size() const { return to - from; }

  float from, to;
};

// The level distance a slope needs: 2 metres at 14 degrees take 8.02, at 58 degrees 1.25.
float RunOf(float rise, float degrees) { return rise / std::tan(degrees * kDegreesToRadians); }

Json ToJson(const Vector3& v) { return Json::Array{v.x, v.y, v.z}; }

Json BoxOf(const Vector3& size, bool trigger = false) {
  return Json::Object{{"type", "BoxCollider"}, {"size", ToJson(size)}, {"isTrigger", trigger}};
}

Json Node(const std::string& name, int layer, const Vector3& position, Json::Array components) {
  return Json::Object{{"name", name},
                      {"layer", layer},
                      {"position", ToJson(position)},
                      {"components", std::move(components)}};
}

Json RendererOf(const char* mesh, const char* material, const char* shadows) {
  return Json::Object{{"type", "MeshRenderer"},
                      {"mesh", kModel + "#" + mesh},
                      {"materials", Json::Array{fmt::format("World/Course/{}.material.json", material)}},
                      {"shadows", shadows}};
}

// A face with clockwise corners, cut into stones of about `size`. Every other row is shifted by half a stone.
void Tile(Shapes& shapes, const std::array<Vector3, 4>& c, const Vector2& size) {
  // u runs from corner 0 to corner 3 along a row, v from corner 0 to corner 1 across the rows.
  const auto at = [&](float u, float v) { return Lerp(Lerp(c[0], c[3], u), Lerp(c[1], c[2], u), v); };
  // Rounding up keeps stones no larger than asked for: an edge of 2.5 with stones of 1 gets 3
  // columns.
  const float columns = std::ceil(Distance(c[0], c[3]) / size.x);
  // The longer of the two edges counts, since the side of a ramp is higher at one end than at the
  // other.
  const float rows = std::ceil(std::max(Distance(c[0], c[1]), Distance(c[3], c[2])) / size.y);
  for (int row = 0; row < rows; ++row) {
    // An odd row begins half a column early and so has one stone more: with 3 columns it runs over
    // -0.5, 0.5, 1.5 and 2.5.
    for (float column = row % 2 * -0.5f; column < columns; ++column) {
      const float u0 = column / columns, u1 = (column + 1) / columns, v0 = row / rows, v1 = (row + 1) / rows;
      shapes.Face({at(u0, v0), at(u0, v1), at(u1, v1), at(u1, v0)});
    }
  }
}

void Masonry(Shapes& shapes, Span x, Span z, Span height, const Color& top_color, const Vector2& stone) {
  // Clockwise from above, starting in the south-west. The two southern corners take height.from
  // and the two northern ones height.to, which is all that makes a ramp.
  const std::array<Vector3, 4> top{Vector3(x.from, height.from, z.from),
                                   {x.from, height.to, z.to},
                                   {x.to, height.to, z.to},
                                   {x.to, height.from, z.from}};
  Tile(shapes.Paint(top_color), top, Vector2(stone.x));
  for (int side = 0; side < 4; ++side) {
    // Seen from outside, the next corner clockwise is the left one. This order keeps the side's
    // corners clockwise too, so it faces outwards: side 0 is the west side, then come north, east
    // and south. The bottom stays open, below the ground.
    const Vector3 &right = top[side], &left = top[(side + 1) % 4];
    Tile(shapes.Paint(kStone), {Vector3(left.x, kFooting, left.z), left, right, {right.x, kFooting, right.z}},
         stone);
  }
}

class Course {
 public:
  void Write(const Output& out) {
    // Set before any piece is added, since it applies to what is drawn afterwards.
    stone_.Roughen(0, 0.07f);
    water_.Roughen(0, 0.05f);
    AddTerrace();
    Block("LowStep", {-3, 1}, {-15, -11}, 0.1f);
    // This wall and the next meet at x = 17, z = -12 and form a corner.
    Block("LongWall", {5, 17}, {-12, -12 + kWall}, 2.5f);
    Block("ShortWall", {17 - kWall, 17}, {-17, -12}, 2.5f);
    AddPool("Shallow", {-16, -8}, 4, 11, kShallow, true);
    // Left open in the north, where AddWaterfall puts the chute and a rim on either side of it.
    AddPool("Deep", {4, 12}, -3, 7, kDeep, false);
    AddTower();
    AddWaterfall();
    AddLadder({1, 0, 11.95f});
    AddPennants();

    // Shapes become meshes after all pieces are in. What is seen is two meshes, one for each
    // material, while collisions are left to the child nodes.
    meshes_.push_back(stone_.ToMesh("Stone"));
    meshes_.push_back(water_.ToMesh("Water"));
    out.Write(kModel, EncodeMeshes(meshes_));
    nodes_.push_back(Node("Water", GameLayer::LAYER_WATER, kZero, {RendererOf("Water", "Water", "Off")}));
    Json course = Node("Course", GameLayer::LAYER_BUILDING, kZero, {RendererOf("Stone", "Stone", "On")});
    // Has to follow the last push to nodes_, or the later nodes would be missing from the
    // template.
    course.Set("children", nodes_);
    out.WriteJson("World/Course.template.json", course);
  }

 private:
  void Block(const std::string& name, Span x, Span z, float top, const Color& color = kPaving) {
    Masonry(stone_, x, z, {top, top}, color, {1, 0.45f});
    // The node is at the middle of its box, which reaches from the footing to the top: a top of
    // 0.1 gives a box 0.5 high around -0.15.
    nodes_.push_back(Node(name, GameLayer::LAYER_BUILDING, {x.Middle(), (top + kFooting) / 2, z.Middle()},
                          {BoxOf({x.Size(), top - kFooting, z.Size()})}));
  }

  // `height` runs from its south end to its north end.
  void Ramp(const std::string& name, Span x, Span z, Span height, const Color& color) {
    Masonry(stone_, x, z, height, color, {1, 0.45f});
    Shapes hull;
    // Stones of 100 are larger than any side, so each side is a single face and the collider has
    // five faces instead of hundreds.
    Masonry(hull, x, z, height, color, Vector2(100));
    // The name serves both mesh and node, so two ramps must not share one.
    meshes_.push_back(hull.ToMesh(name));
    // The node stays at the origin because the hull's corners are already in the course's
    // coordinates.
    nodes_.push_back(
        Node(name, GameLayer::LAYER_BUILDING, kZero,
             {Json::Object{{"type", "MeshCollider"}, {"mesh", kModel + "#" + name}, {"convex", true}}}));
  }

  void Water(const std::string& name, Span x, Span z, Span height) {
    const Vector3 south(x.Middle(), height.from, z.from), north(x.Middle(), height.to, z.to),
        half = kRight * (x.Size() / 2);
    Tile(water_.Paint(kWater), {south - half, north - half, north + half, south + half}, {0.7f, 0.7f});
    constexpr float kThickness = 0.02f;
    // The length is measured along the slope. The falling water rises 3 over a run of 5.2, which
    // makes its box 6 long.
    Json box = BoxOf({x.Size(), kThickness, Distance(south, north)});
    // Lowers the thin box by half its thickness, so that its upper face is the surface of the
    // water.
    box.Set("center", ToJson(kDown * (kThickness / 2)));
    Json node = Node(name, GameLayer::LAYER_WATER, (south + north) / 2.0f, {box});
    // Tilts the box with the surface. Level water gets no rotation.
    node.Set("rotation", ToJson(EulerAngles(LookRotation(north - south))));
    nodes_.push_back(node);
  }

  // Three slopes and a stair lead up from the south, and the north side is a ledge.
  void AddTerrace() {
    constexpr float kHeight = 2, kSouth = -6, kTread = 0.4f;
    constexpr int kSteps = 10;
    Block("Terrace", {-18, -6}, {kSouth, -2}, kHeight);
    const auto slope = [&](const char* name, float west, float degrees, const Color& color) {
      // Each slope ends at the terrace's south edge, so a gentler one starts further out.
      Ramp(name, {west, west + 3}, {kSouth - RunOf(kHeight, degrees), kSouth}, {0, kHeight}, color);
    };
    slope("GentleSlope", -18, 14, kEasy);
    slope("HardSlope", -15, 37.5f, kHard);
    slope("SteepSlope", -12, 58, kTooSteep);
    // Nine blocks make ten steps, the terrace being the last: the first is 0.2 high at z = -9.6,
    // the ninth 1.8 high at z = -6.4.
    for (int step = 1; step < kSteps; ++step) {
      const float south = kSouth - kTread * (kSteps - step);
      Block(fmt::format("Stair{}", step), {-9, -6}, {south, south + kTread}, kHeight * step / kSteps);
    }
  }

  // The water stands above the ground, behind a bank that slopes both ways.
  void AddPool(const std::string& name, Span x, float bank, float north, float depth, bool is_closed) {
    // The rim is 1.6 high for the deep pool, which gives slopes of 4.4 at 20 degrees. The bed lies
    // 0.02 above the ground so that the two do not share a plane.
    const float rim = depth + kFreeboard, run = RunOf(rim, 20), bed = 0.02f;
    Ramp(name + "Bank", {x.from - kWall, x.to + kWall}, {bank - kWall - run, bank - kWall}, {0, rim},
         kPaving);
    // Reaches past the pool by a wall on each side and so fills the southern corners. The west and
    // east rims run on to fill the northern ones.
    Block(name + "SouthRim", {x.from - kWall, x.to + kWall}, {bank - kWall, bank}, rim);
    // Runs down from the rim to the bed, so a swimmer can walk out.
    Ramp(name + "Beach", x, {bank, bank + run}, {rim, bed}, kPoolBed);
    Block(name + "Bed", x, {bank + run, north}, bed, kPoolBed);
    Block(name + "WestRim", {x.from - kWall, x.from}, {bank, north + kWall}, rim);
    Block(name + "EastRim", {x.to, x.to + kWall}, {bank, north + kWall}, rim);
    if (is_closed) Block(name + "NorthRim", x, {north, north + kWall}, rim);
    Water(name + "Water", x, {bank, north}, {bed + depth, bed + depth});
  }

  // A basin with a deck beside it. Its one outlet is the waterfall.
  void AddTower() {
    // As high as the rims, the deck closes the basin's west side, which has no rim of its own.
    Block("Deck", {-1, 4}, {12, 18}, kTowerTop);
    Block("BasinBed", {4, 12}, {12, 18}, kTowerBed, kPoolBed);
    Block("BasinNorthRim", {3.4f, 12.6f}, {18, 18 + kWall}, kTowerTop);
    Block("BasinEastRim", {12, 12 + kWall}, {12, 18}, kTowerTop);
    // This piece ends at x = 6.5 and the next begins at 9.5. The gap of 3 is the outlet, as wide
    // as the chute, so the span in AddWaterfall must change along with it.
    Block("BasinSouthWestRim", {3.4f, 6.5f}, {12 - kWall, 12}, kTowerTop);
    Block("BasinSouthEastRim", {9.5f, 12.6f}, {12 - kWall, 12}, kTowerTop);
    Water("BasinWater", {4, 12}, {12, 18}, {kTowerBed + kDeep, kTowerBed + kDeep});
  }

  void AddWaterfall() {
    // The chute climbs from 0 to 3 and the water on it from 1.5 to 4.5, so it is 1.5 deep all the
    // way and joins the basin's surface at the top.
    const Span x{6.5f, 9.5f}, z{12 - RunOf(kTowerBed, kFallSlope), 12}, face{kDeep, kTowerBed + kDeep};
    Ramp("Chute", x, z, {0, kTowerBed}, kPoolBed);
    const Span side{7, 12 - kWall}, side_top{kDeep + 0.4f, kTowerTop};
    Ramp("ChuteWest", {x.from - kWall, x.from}, side, side_top, kPaving);
    Ramp("ChuteEast", {x.to, x.to + kWall}, side, side_top, kPaving);
    // With its partner in the east, this closes the deep pool up to the walls of the chute.
    Block("DeepNorthWestRim", {4, x.from - kWall}, {7, 7 + kWall}, kDeep + kFreeboard);
    Block("DeepNorthEastRim", {x.to + kWall, 12}, {7, 7 + kWall}, kDeep + kFreeboard);
    Water("FallingWater", x, z, face);

    const Vector3 foot(x.Middle(), face.from, z.from), lip(x.Middle(), face.to, z.to);
    Json current = Node("Waterfall", GameLayer::LAYER_DEFAULT, (foot + lip) / 2.0f,
                        {BoxOf({x.Size(), 1, Distance(foot, lip)}, true),
                         Json::Object{{"type", "WaterFall"}, {"FallType", "Middle"}}});
    // The same slope as that of the water, so the trigger follows the surface, with half a metre
    // above and below it.
    current.Set("rotation", Json::Array{-kFallSlope, 0, 0});
    nodes_.push_back(current);

    Random random(5);
    water_.Paint(kFoam);
    for (int i = 0; i < 48; ++i) {
      // Each streak lies 0.0005 higher than the one before, so overlapping ones do not flicker.
      const Vector3 across = kRight * (x.Size() * random.Range(-0.46f, 0.46f)),
                    lift = kUp * (0.01f + 0.0005f * i);
      const Vector3 start = Lerp(lip, foot, random.Range(0.0f, 0.8f)) + across + lift;
      // A streak starts at most 0.8 of the way down and is at most 0.2 long, so it ends no lower
      // than the foot.
      const Vector3 length = (foot - lip) * random.Range(0.08f, 0.2f),
                    width = kRight * random.Range(0.02f, 0.06f);
      water_.Face({start, start + length * 0.75f + width, start + length, start + length * 0.75f - width});

      // The froth thins out as it drifts into the pool.
      const float drift = std::pow(random.Value(), 2.0f), radius = 0.3f - 0.24f * drift;
      // A drift of 0 leaves a patch of radius 0.3 close to the foot, at 0.1. A drift of 1 carries
      // it out to 2.1, spreads it half as wide again and shrinks it to 0.06.
      const Vector3 froth = foot + across * (1 + drift / 2) + kBack * (0.1f + 2 * drift) + lift;
      water_.Taper(froth, froth + kUp * (radius / 4), radius, 0, 7);
    }
  }

  // It leans on the south side of the deck.
  void AddLadder(const Vector3& foot) {
    stone_.Paint(kTimber);
    // The rails rise 0.9 above the deck, as a hold for climbing over its edge.
    for (const float side : {-0.33f, 0.33f})
      stone_.Box(foot + Vector3(side, (kTowerTop + 0.9f) / 2, -0.03f), {0.08f, kTowerTop + 0.9f, 0.1f});
    // Fifteen rungs, the last at 4.5. Both 4.5 and the next value, 4.8, are far enough from the
    // limit of 4.6 that rounding in the sum does not matter.
    for (float rung = 0.3f; rung < kTowerTop; rung += 0.3f)
      stone_.Taper(foot + Vector3(-0.33f, rung, -0.04f), foot + Vector3(0.33f, rung, -0.04f), 0.03f, 0.03f);

    // Places count from the ladder's foot.
    const Vector3 middle = kUp * (kTowerTop / 2);
    // A child is placed relative to the ladder's node, which sits at half height, so that half is
    // taken off: a place 0.2 above the foot becomes -2.1.
    const auto trigger = [&](const char* name, const Vector3& place, const Vector3& size, Json fields) {
      return Node(name, GameLayer::LAYER_DEFAULT, place - middle, {BoxOf(size, true), std::move(fields)});
    };
    const auto take_on = [](const char* end, float offset) -> Json {
      return Json::Object{{"type", "LadderTakeOn"}, {"MarkType", end}, {"HeightOffset", offset}};
    };
    const auto take_off = [](const char* end, const Vector3& step) -> Json {
      return Json::Object{{"type", "LadderTakeOff"}, {"MarkType", end}, {"LocalTakeOffPos", ToJson(step)}};
    };
    // These paths consist of the ladder's node name and those of its children below, so renaming a
    // node means changing its path too.
    const Json fields = Json::Object{{"type", "Ladder"},
                                     {"Seperator", 0.36f},
                                     {"BottomTakeOn", "Ladder/BottomOn"},
                                     {"TopTakeOn", "Ladder/TopOn"},
                                     {"BottomTakeOff", "Ladder/BottomOff"},
                                     {"TopTakeOff", "Ladder/TopOff"}};
    Json ladder = Node("Ladder", GameLayer::LAYER_DEFAULT, foot + middle,
                       {BoxOf({0.7f, kTowerTop, 0.1f}, true), fields});
    // The take-off steps end just above the floor when added to their trigger's place: 0.1 - 0.08
    // = 0.02 at the bottom, and 5.9 - 1.28 = 4.62 at the top, where the deck is at 4.6.
    ladder.Set(
        "children",
        Json::Array{trigger("BottomOn", {0, 0.2f, -0.4f}, {0.8f, 0.4f, 0.6f}, take_on("Bottom", 0.5f)),
                    trigger("TopOn", {0, kTowerTop + 1.6f, 0.25f}, {0.8f, 0.2f, 0.3f}, take_on("Top", -1.3f)),
                    trigger("BottomOff", {0, 0.1f, -0.4f}, {0.8f, 0.3f, 0.6f},
                            take_off("Bottom", {0, -0.08f, -0.8f})),
                    // The climber's head reaches it when his hands are over the edge.
                    trigger("TopOff", {0, kTowerTop + 1.3f, -0.4f}, {0.8f, 0.4f, 0.4f},
                            take_off("Top", {0, -1.28f, 1.3f}))});
    nodes_.push_back(ladder);
  }

  void AddPennants() {
    // The heights 2 and 2.5 repeat those of the terrace and the walls and have to change with
    // them.
    for (const Vector3& foot : {Vector3(-0.7f, kTowerTop, 17.7f),
                                {12.3f, kTowerTop, 18.3f},
                                {-17.7f, 2, -2.3f},
                                {-6.3f, 2, -2.3f},
                                {16.7f, 2.5f, -11.7f}}) {
      const Vector3 top = foot + kUp * 2.8f, low = top + kDown * 0.7f, tip = top + Vector3(1.3f, -0.4f, 0.3f);
      stone_.Paint(kTimber).Taper(foot, top + kUp * 0.15f, 0.05f, 0.035f);
      // Drawn twice with the corners in opposite order, so the cloth is seen from both sides.
      stone_.Paint(kTooSteep).Face({low, top, tip}).Face({low, tip, top});
    }
  }

  // Filled by all the methods above and turned into meshes once, at the end of Write.
  Shapes stone_, water_;
  std::vector<Ref<Mesh>> meshes_;
  Json::Array nodes_;
};

// A new Course for each call, so no shapes or nodes carry over from an earlier one.
const Generator kCourse([](const Output& out) { Course().Write(out); });

}  // namespace
}  // namespace qx::sample
