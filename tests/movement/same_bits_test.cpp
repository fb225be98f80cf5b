#include "engine/base/crypto.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "tests/movement/course_test.h"

namespace qx {
namespace {

// What the client sends reaches the server and the other players bit for bit, so a phone's processor must
// give the same bits as this one. The figures below were taken on one and hold on every other.
class SameBits : public CourseTest {
 protected:
  // The samples carry the time, which the wall clock starts.
  void SetUp() override {
    Time::SetWallClock([] { return int64_t{1'767'225'600'000}; });
    CourseTest::SetUp();
  }
};

template <typename T>
ByteView BytesOf(const T& value) {
  return {reinterpret_cast<const uint8_t*>(&value), sizeof value};
}

// A minute of walking about the course with a stick that a fixed seed moves: over steps, stairs and ledges,
// into the water and up the ladders. The places that he passes, the samples that he sends, and the enciphered
// stream that carries them.
TEST_F(SameBits, AMinuteOfWalkingOnTheCourse) {
  Digest places(Digest::Kind::Sha256), samples(Digest::Kind::Sha256), stream(Digest::Kind::Sha256);
  int sample_count = 0;
  each_frame_ = [&] {
    places.Add(BytesOf(Feet()));
    places.Add(BytesOf(Mover().GetCurrentDataRecord()->Pos));
  };
  each_packet_ = [&](const TestGateway::Packet& packet) {
    if (packet.type != kMapLogic || packet.command != kUnitSync) return;
    samples.Add(packet.body);
    ++sample_count;
  };
  gateway_.on_received = [&](ByteView bytes) { stream.Add(bytes); };

  Put({-12, 0, -10});
  Random random(2027);
  for (int frames = 0; frames < 60 * 30;) {
    if (random.Value() < 0.7f)
      Hold(random.Value() < 0.1f ? Vector2() : random.InsideUnitCircle() + kAhead * 0.5f);
    if (random.Value() < 0.2f) Jump();
    if (random.Value() < 0.4f) Turn(random.Range(0.0f, 360.0f));
    const int span = random.Range(1, 15);
    Run(span);
    frames += span;
  }
  const Vector3 end = Feet();

  EXPECT_EQ(ToHex(places.Finish()), "ee780036878f6293bffb3b3d671dd70fbebf27ea65bf38908a071fb1911a9ffa");
  EXPECT_EQ(ToHex(samples.Finish()), "c45197aacd568f6bfae9a22cfb866cdbc3a59c720a082c52eea3ad25f5fe1492");
  EXPECT_EQ(ToHex(stream.Finish()), "c910fe380a423298491a10bfdd6bddbf1e18c57c0644e2fb9dad6e5b186a3611");
  EXPECT_EQ(fmt::format("{} {} {} after {} samples", std::bit_cast<uint32_t>(end.x),
                        std::bit_cast<uint32_t>(end.y), std::bit_cast<uint32_t>(end.z), sample_count),
            "3236827520 1017370394 3251932608 after 561 samples");
}

}  // namespace
}  // namespace qx
