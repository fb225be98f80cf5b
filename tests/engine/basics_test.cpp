#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/base/block_pool.h"
#include "engine/base/callback.h"
#include "engine/base/crypto.h"
#include "engine/base/files.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/operation.h"
#include "engine/base/text.h"
#include "engine/base/thread_pool.h"
#include "engine/math/curve.h"
#include "engine/math/random.h"
#include "tests/support/allocations.h"
#include "tests/support/engine_test.h"

namespace qx {
namespace {

TEST(Numbers, SaturateAndRoundHalvesToEven) {
  EXPECT_THAT((std::array{TruncateToInt(3e9f), TruncateToInt(-kInfinity), TruncateToInt(std::nanf("")),
                          TruncateToInt(-1.9f)}),
              ElementsAre(INT32_MAX, INT32_MIN, 0, -1));
  EXPECT_THAT((std::array{RoundToInt(0.5f), RoundToInt(1.5f), RoundToInt(2.5f), RoundToInt(-2.5f)}),
              ElementsAre(0, 2, 2, -2));
}

TEST(Texts, SurviveUtf16AndReplaceMalformedBytes) {
  EXPECT_EQ(ToUtf16("a中😀"), u"a中😀");
  EXPECT_EQ(ToUtf8(u"a中😀"), "a中😀");
  EXPECT_EQ(ToUtf16("\xC0x\xE4\xB8"), u"\uFFFDx\uFFFD");
}

// Appending is how records and events that come every frame are written; it must say what Dump says.
TEST(JsonValues, AppendAsTheyDump) {
  const Json cases[] = {"plain",
                        "\"quoted\" \\ back\b\f\n\r\t",
                        std::string("nul \0 bell \x07 unit \x1f"
                                    " del \x7f",
                                    25),
                        "中文 😀",
                        "overlong \xc0\xaf, surrogate \xed\xa0\x80, cut \xe4\xb8",
                        "",
                        nullptr,
                        true,
                        -9007199254740993,
                        0.1,
                        Json::Array{"a", 2, Json::Array{}, 1e20, Json::Object{{"k", "v"}, {"k", "w"}}}};
  for (const Json& value : cases) {
    std::string appended = "<";
    value.AppendTo(appended);
    EXPECT_EQ(appended, "<" + value.Dump()) << value.Dump();
  }
  std::string text;
  AppendJsonText(text, "\x01\xff");
  EXPECT_EQ(text, Json("\x01\xff").Dump());

  // Once it has the room, a text is written without allocating.
  Json held = "a long enough text to leave the string's own storage";
  text.reserve(200);
  EXPECT_EQ(AllocationsIn([&] {
              held.SetText("another text that is long enough to need the heap");
              text.clear();
              AppendJsonItems(text, {});
              held.AppendTo(text);
            }),
            0u);
  EXPECT_EQ(text, R"([]"another text that is long enough to need the heap")");
}

// Units can warn in every frame: once warm, a line reaches its listeners without allocating, even when a
// listener writes one of its own, which is printed but not announced.
TEST(Logs, TellTheirListenersWithoutAllocating) {
  static int told = 0;
  static bool intact = true;
  constexpr std::string_view kEnding = " of a log that is long enough to need the heap";
  Log::Written().Add(+[](const LogEntry& entry) {
    ++told;
    Log::Write(LogType::Info, "what a listener says of it, which is long as well");
    intact = intact && entry.type == LogType::Warning && entry.text.ends_with(kEnding) &&
             entry.stack_trace == "at the place where it was written, at length";
  });
  const auto write = [&](int line) {
    const std::string_view lines[] = {"the first line of a log that is long enough to need the heap",
                                      "line two of a log that is long enough to need the heap"};
    Log::Write(LogType::Warning, lines[line % 2], "at the place where it was written, at length");
  };
  for (int line = 0; line < 3; ++line) write(line);
  EXPECT_EQ(AllocationsIn([&] {
              for (int line = 3; line < 23; ++line) write(line);
            }),
            0u);
  EXPECT_EQ(told, 23);
  EXPECT_TRUE(intact);
}

// Tests and benchmarks that allow no allocation rely on this count.
// Every item once, in runs of the grain, round after round, and without allocating once the threads are up.
TEST(ParallelWork, CoversEveryItemOnceAndWaitsForAll) {
  std::vector<int> times(1000);
  const auto count = [&](size_t begin, size_t end) {
    EXPECT_LE(end - begin, 7u);
    for (size_t i = begin; i < end; ++i) ++times[i];
  };
  ParallelFor(times.size(), 7, count);
  for (int round = 1; round < 50; ++round) {
    EXPECT_EQ(AllocationsIn([&] { ParallelFor(times.size() - round, 7, count); }), 0u);
  }
  for (size_t i = 0; i < times.size(); ++i)
    ASSERT_EQ(times[i], std::min<int>(50, static_cast<int>(times.size() - i)));
  ParallelFor(0, 7, count);
  ParallelFor(3, 7, count);  // In this thread alone.
  EXPECT_EQ(times[2], 51);
}

TEST(PoolTasks, EachRunOnceAndEndOnTheMainThreadWhileMoreComeThanTheThreadsTake) {
  constexpr int kTasks = 3000;
  std::vector<std::atomic<int>> runs(kTasks);
  std::vector<int> ends(kTasks);
  bool off_main_thread = false;
  for (int i = 0; i < kTasks; ++i) {
    std::atomic<int>* run = &runs[i];
    ThreadPool::Run([run] { ++*run; },
                    [end = &ends[i], &off_main_thread] {
                      ++*end;
                      off_main_thread |= !MainThread::IsCurrent();
                    });
    if (i % 100 == 0) MainThread::RunPosted();
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (std::ranges::count(ends, 1) < kTasks && std::chrono::steady_clock::now() < deadline) {
    MainThread::RunPosted();
    std::this_thread::sleep_for(std::chrono::microseconds(200));  // Leaves the processor to the pool.
  }
  EXPECT_EQ(std::ranges::count_if(runs, [](const auto& run) { return run == 1; }), kTasks);
  EXPECT_EQ(std::ranges::count(ends, 1), kTasks);
  EXPECT_FALSE(off_main_thread);
}

// Loading hands work to the pool and its completions back by the dozen in a frame, with more captured than a
// pointer or two.
TEST(PoolTasks, HandingOverWorkAndItsEndAllocatesNothingOnceWarm) {
  std::atomic<int> runs = 0;
  int ends = 0;
  const std::array<int64_t, 6> captured{1, 2, 3, 4, 5, 6};
  // Functions that keep their target in place are handed over as well.
  const std::function<void()> kept_work = [&runs] { ++runs; }, kept_end = [&ends] { ++ends; };
  const auto hand_over = [&] {
    ThreadPool::Run([&runs, captured] { runs += static_cast<int>(captured[0]); },
                    [&ends, captured] { ends += static_cast<int>(captured[1] - 1); });
    ThreadPool::Run(kept_work, kept_end);
    MainThread::Post([&ends, captured] { ends += static_cast<int>(captured[2] - 2); });
  };
  const auto finish = [&](int rounds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ends < 3 * rounds + 12 && std::chrono::steady_clock::now() < deadline) {
      MainThread::RunPosted();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  };
  const auto post = [&] { MainThread::Post([&ends, captured] { ends += static_cast<int>(captured[3]); }); };
  // The list of posted calls and its spare trade their room, so both are warmed.
  for (int warm = 0; warm < 2; ++warm) post(), MainThread::RunPosted();
  EXPECT_EQ(AllocationsIn(post), 0u);
  // A round may find the pool's threads still on their way back from the last one, and start one; so the
  // least of a few rounds is the one that tells.
  uint64_t least = UINT64_MAX;
  for (int round = 1; round <= 6; ++round) {
    least = std::min(least, AllocationsIn(hand_over));
    finish(round);
  }
  EXPECT_EQ(least, 0u);
  MainThread::RunPosted();
  EXPECT_EQ(runs, 12);
  EXPECT_EQ(ends, 18 + 12);
}

// An end that is empty, or whose target has gone, is no call; and whatever an end's target is asked or does,
// alive or not, happens on the main thread, where a script function that it may be belongs.
TEST(PoolTasks, TouchTheirEndsOnlyOnTheMainThreadAndPassOverEmptyOnes) {
  struct Watched final : Callback<void()>::Target {
    explicit Watched(bool alive) : alive(alive) {}
    void Call() override { Note(), calls += alive; }
    bool IsAlive() const override { return Note(), alive; }
    void Note() const {
      if (!MainThread::IsCurrent()) touched_elsewhere = true;
    }
    bool alive;
    mutable std::atomic<bool> touched_elsewhere = false;
    std::atomic<int> calls = 0;
  };
  std::atomic<int> runs = 0, gone = 0;
  const auto work = [&runs] { ++runs; };
  bool any_elsewhere = false;
  int called = 0;
  {
    // The ends live in blocks of their own until the last of their copies goes, which tells what they saw.
    std::vector<std::shared_ptr<Watched>> ends;
    for (int i = 0; i < 40; ++i) {
      auto end = std::make_shared<Watched>(i % 2 == 0);
      ThreadPool::Run(work, Callback<void()>(std::shared_ptr<Callback<void()>::Target>(end)));
      ends.push_back(std::move(end));
    }
    ThreadPool::Run(work);
    ThreadPool::Run(work, nullptr);
    ThreadPool::Run(work, std::function<void()>());
    ThreadPool::Run(work, Callback<void()>());
    ThreadPool::Run(work, static_cast<void (*)()>(nullptr));
    MainThread::Post(std::function<void()>());
    MainThread::Post(static_cast<void (*)()>(nullptr));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (runs < 45 && std::chrono::steady_clock::now() < deadline) {
      MainThread::RunPosted();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Every end that is posted has been once the threads are done.
    ThreadPool::Stop();
    MainThread::RunPosted();
    for (const auto& end : ends) {
      any_elsewhere |= end->touched_elsewhere;
      called += end->calls;
      gone += end.use_count() == 1;
    }
  }
  EXPECT_EQ(runs, 45);
  EXPECT_EQ(gone, 40);
  EXPECT_EQ(called, 20);
  EXPECT_FALSE(any_elsewhere);
}

TEST(Allocations, AreCountedWhateverTheirAlignment) {
  struct alignas(64) Line {
    char bytes[64];
  };
  EXPECT_EQ(AllocationsIn([] {
              delete new int(1);
              delete new Line();
              delete[] new Line[3];
              std::make_unique<Line>().reset();
            }),
            4u);
}

// Loading makes callbacks by the hundred in a frame that crosses into new ground.
TEST(Callbacks, AllocateOnceWhenMadeAndNeverWhenCopiedOrCalled) {
  struct Door : Tracked {
    void Open(int by) { opened += by; }
    int opened = 0;
  };
  struct Gate : std::enable_shared_from_this<Gate> {
    void Open(int by) { opened += by; }
    int opened = 0;
  };
  Door door;
  const auto gate = std::make_shared<Gate>();
  int knocked = 0;
  const std::function<Callback<void(int)>()> makers[] = {
      [&] { return Callback<void(int)>(&door, &Door::Open); },
      [&] { return Callback<void(int)>(Handle<Door>(&door), &Door::Open); },
      [&] { return Callback<void(int)>(gate.get(), &Gate::Open); },
      [&] { return Callback<void(int)>(gate, &Gate::Open); },
      [&] { return Callback<void(int)>([&knocked](int by) { knocked += by; }); },
  };
  for (const auto& make : makers) {
    Callback<void(int)> made;
    EXPECT_EQ(AllocationsIn([&] { made = make(); }), 1u);
    EXPECT_EQ(AllocationsIn([&] {
                const Callback<void(int)> copy = made;
                copy(1);
                made(2);
                EXPECT_TRUE(copy == made);
              }),
              0u);
  }
  EXPECT_EQ(door.opened, 6);
  EXPECT_EQ(gate->opened, 6);
  EXPECT_EQ(knocked, 3);
}

// The updater's stages make theirs in every update.
TEST(Callbacks, InThePoolAreTheSameAsOthersAndAllocateNothingOnceThePoolIsWarm) {
  struct Door : Tracked {
    void Open(int by) { opened += by; }
    int opened = 0;
  };
  struct Gate : std::enable_shared_from_this<Gate> {
    void Open(int by) { opened += by; }
    void Close(int) {}
    int opened = 0;
  };
  auto door = std::make_unique<Door>();
  auto gate = std::make_shared<Gate>();
  Callback<void(int)> pooled_door, pooled_gate;
  for (int round = 0; round < 2; ++round) {
    const uint64_t allocations = AllocationsIn([&] {
      pooled_door = Callback<void(int)>::Pooled(door.get(), &Door::Open);
      pooled_gate = Callback<void(int)>::Pooled(gate.get(), &Gate::Open);
    });
    if (round == 1) {
      EXPECT_EQ(allocations, 0u);
    }
  }
  EXPECT_TRUE(pooled_door == Callback<void(int)>(door.get(), &Door::Open));
  EXPECT_TRUE(pooled_gate == Callback<void(int)>(gate, &Gate::Open));
  EXPECT_FALSE(pooled_gate == Callback<void(int)>(gate, &Gate::Close));
  EXPECT_FALSE(pooled_gate == Callback<void(int)>(std::make_shared<Gate>(), &Gate::Open));
  pooled_door(2);
  pooled_gate(3);
  EXPECT_EQ(door->opened, 2);
  EXPECT_EQ(gate->opened, 3);

  // Held weakly, as any other.
  door.reset();
  gate.reset();
  EXPECT_FALSE(pooled_door);
  EXPECT_FALSE(pooled_gate);
  pooled_door(1);
  pooled_gate(1);
}

// Each load of a frame that crosses into new ground has an operation with one completion.
TEST(Operations, CallEachCompletionOnceInOrderAndKeepASingleOneWithoutAList) {
  struct Door : Tracked {
    void Open() { log->push_back('d'); }
    std::string* log;
  };
  std::string log;
  const auto note = [&log](char mark) { return Callback<void()>([&log, mark] { log.push_back(mark); }); };
  {
    Operation alone;
    Callback<void()> completion = note('a');
    EXPECT_EQ(AllocationsIn([&] {
                alone.OnDone(std::move(completion));
                alone.Finish();
              }),
              0u);
    EXPECT_EQ(log, "a");
  }
  // The first may throw or lose its target, and later ones come after it all the same; one added once it is
  // done runs at once.
  log.clear();
  auto door = std::make_unique<Door>();
  door->log = &log;
  Operation several;
  several.OnDone(Callback<void()>(door.get(), &Door::Open));
  several.OnDone(note('b'));
  several.OnDone([] { throw Error("a completion that fails"); });
  several.OnDone(note('c'));
  door.reset();
  several.OnDone(note('e'));
  several.Finish("failed");
  several.Finish();
  several.OnDone(note('f'));
  EXPECT_EQ(log, "bcef");
  EXPECT_EQ(several.ErrorText(), "failed");

  log.clear();
  Operation thrower;
  thrower.OnDone([] { throw Error("the first completion fails"); });
  thrower.OnDone(note('g'));
  thrower.Finish();
  EXPECT_EQ(log, "g");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressesChecked = true;
bool IsPoisoned(void* block) { return __asan_address_is_poisoned(block); }
#else
constexpr bool kAddressesChecked = false;
bool IsPoisoned(void*) { return false; }
#endif

TEST(PooledBlocks, NeverOverlapAndComeBackForTheirOwnSize) {
  // Enough of each size to span several slabs, each block filled with its own byte.
  constexpr size_t kSizes[] = {1, 16, 24, 200, 1024, 5000}, kEach = 300;
  std::vector<std::tuple<unsigned char*, size_t, unsigned char>> blocks;
  for (size_t n = 0; n < kEach; ++n) {
    for (const size_t size : kSizes) {
      auto* block = static_cast<unsigned char*>(BlockPool::Take(size));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % BlockPool::kAlignment, 0u) << size;
      const auto fill = static_cast<unsigned char>(blocks.size() * 7 + 1);
      std::memset(block, fill, size);
      blocks.emplace_back(block, size, fill);
    }
  }
  for (const auto& [block, size, fill] : blocks) {
    ASSERT_EQ(std::count(block, block + size, fill), static_cast<ptrdiff_t>(size)) << size;
  }
  // What goes back is handed out again, to a size of the same class, without the heap.
  for (const auto& [block, size, fill] : blocks) BlockPool::Give(block, size);
  EXPECT_EQ(AllocationsIn([&] {
              for (size_t n = 0; n < kEach; ++n) BlockPool::Take(200);
            }),
            0u);
  // Under the address checker blocks wait in turn; otherwise the last one given back comes first.
  EXPECT_EQ(BlockPool::Take(1020), std::get<0>(blocks[kAddressesChecked ? 4 : blocks.size() - 2]));
}

TEST(PooledBlocks, AUseOfABlockGivenBackIsCaughtWhileOthersOfItsSizeComeAndGo) {
  if (!kAddressesChecked) GTEST_SKIP() << "only the address checker catches it";
  void* first = BlockPool::Take(48);
  void* second = BlockPool::Take(48);
  BlockPool::Give(first, 48);
  BlockPool::Give(second, 48);
  // As when an object goes, its raw pointer is kept by mistake, and another object of its size is made.
  void* next = BlockPool::Take(48);
  EXPECT_NE(next, second);
  EXPECT_TRUE(IsPoisoned(second));
  BlockPool::Give(next, 48);
}

// A load shares its outcome with a loading thread, which may be the last to hold it, while the main thread
// makes the next ones of its size.
TEST(PooledBlocks, AreGivenBackByAnotherThreadWhileThisOneTakesThem) {
  using Shared = std::array<int, 10>;
  constexpr int kCount = 20000;
  std::vector<std::shared_ptr<Shared>> handed(kCount), kept;
  std::atomic<int> ready = 0;
  std::thread loader([&] {
    for (int i = 0; i < kCount; ++i) {
      while (ready.load(std::memory_order_acquire) <= i) std::this_thread::yield();
      if (std::ranges::count(*handed[i], i) != 10) ADD_FAILURE() << "block " << i << " was overwritten";
      handed[i].reset();
    }
  });
  for (int i = 0; i < kCount; ++i) {
    handed[i] = MakePooled<Shared>();
    handed[i]->fill(i);
    ready.store(i + 1, std::memory_order_release);
    if (i % 8 == 0) kept.emplace_back(MakePooled<Shared>())->fill(-i);
  }
  loader.join();
  for (size_t k = 0; k < kept.size(); ++k) {
    EXPECT_EQ(std::ranges::count(*kept[k], -8 * static_cast<int>(k)), 10) << k;
  }
}

TEST(JsonValues, KeepMemberOrderAndRefuseWhatIsMalformed) {
  Json json = Json::Parse(R"({"z": 9007199254740993, "a": [null, ""]})");
  json.Set("m", 0.1f);
  EXPECT_EQ(json.Dump(), R"({"z":9007199254740993,"a":[null,""],"m":0.1})");
  for (const std::string& text : {std::string("{"), std::string(5000, '[') + std::string(5000, ']')}) {
    EXPECT_THAT(ErrorOf([&] { Json::Parse(text); }), HasSubstr("malformed JSON"));
  }
}

TEST(Digests, MatchPublishedVectors) {
  EXPECT_EQ(ToHex(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(static_cast<uint32_t>(NameHash("123456789")), 0xCBF43926u);
  EXPECT_EQ(Crc32(AsBytes("123456789")), 0xCBF43926u);

  // A file longer than one piece of reading.
  const Path file = std::filesystem::temp_directory_path() / fmt::format("digest_{}.bin", getpid());
  const std::string bytes(200'000, 'x');
  WriteFile(file, bytes);
  EXPECT_EQ(Digest(Digest::Kind::Md5).AddFile(file).Finish(), Md5(AsBytes(bytes)));
  std::filesystem::remove(file);
  EXPECT_THAT(ErrorOf([&] { Digest(Digest::Kind::Md5).AddFile(file); }), HasSubstr("cannot read"));
}

TEST(Paths, FromOutsideStayInTheirFolder) {
  EXPECT_EQ(PathInside("/data", "a/../b"), "/data/b");
  for (const char* name : {"../b", "a/../../b", "/etc/passwd", ""})
    EXPECT_NE(ErrorOf([&] { PathInside("/data", name); }), "") << name;
}

TEST(Rotations, AreLeftHandedAndApplyRollPitchYaw) {
  const struct {
    Vector3 angles, forward, right, read_back;
  } cases[] = {{{0, 90, 0}, kRight, kBack, {0, 90, 0}},
               {{0, -90, 90}, kLeft, kUp, {0, 270, 90}},
               {{90, 120, 30}, kDown, kBack, {90, 90, 0}},
               {{-45, 180, 0}, {0, 0.7071f, -0.7071f}, kLeft, {315, 180, 0}}};
  for (const auto& [angles, forward, right, read_back] : cases) {
    EXPECT_THAT(Euler(angles) * kForward, IsNear(forward));
    EXPECT_THAT(Euler(angles) * kRight, IsNear(right));
    EXPECT_THAT(EulerAngles(Euler(angles)), IsNear(read_back, 0.05f));
    EXPECT_LT(Angle(LookRotation(forward, Cross(forward, right)), Euler(angles)), 0.05f);
  }
}

TEST(Rotations, SurviveZeroAndOppositeVectors) {
  EXPECT_THAT(Slerp(kForward, kRight * 3.0f, 0.5f), IsNear(Vector3(1.4142f, 0, 1.4142f)));
  EXPECT_THAT(Slerp(kZero, kRight, 0.25f), IsNear(kRight * 0.25f));
  EXPECT_EQ(LookRotation(kZero), kIdentity);
  for (const Vector3& v : {kUp, kForward, Normalized(Vector3(1, 2, 3))}) {
    EXPECT_NEAR(Angle(Slerp(v, -v, 0.5f), v), 90, 0.01f);
    EXPECT_THAT(FromToRotation(v, -v) * v, IsNear(-v));
    EXPECT_THAT(LookRotation(v, v) * kForward, IsNear(v));
  }
}

TEST(Curves, FollowTangentsAndWrap) {
  Curve line = Curve::Linear(1, 0, 3, 4);
  EXPECT_THAT((std::array{line.Evaluate(0), line.Evaluate(1.5f), line.Evaluate(9)}), ElementsAre(0, 1, 4));
  line.pre_wrap = WrapMode::Loop;
  line.post_wrap = WrapMode::PingPong;
  EXPECT_THAT((std::array{line.Evaluate(0.5f), line.Evaluate(3.5f)}), ElementsAre(3, 3));
  EXPECT_EQ((Curve{{{0, 1, 0, kInfinity}, {1, 2}}}.Evaluate(0.9f)), 1);
  for (const WrapMode held : {WrapMode::Default, WrapMode::ClampForever}) {
    line.pre_wrap = line.post_wrap = held;
    EXPECT_THAT((std::array{line.Evaluate(0.5f), line.Evaluate(3.5f)}), ElementsAre(0, 4));
  }
}

TEST(Curves, BendWithTheWeightsOfTheirKeys) {
  const Curve plain{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
  Curve weighted = plain;
  // Weights of a third are no weights at all.
  weighted.keys[0].weighted = weighted.keys[1].weighted = WeightedMode::Both;
  for (const float t : {0.1f, 0.25f, 0.5f, 0.8f}) EXPECT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-5f);

  // A heavy flat start keeps the value low for longer; only the side that the mode names counts.
  weighted.keys[0].out_weight = 1;
  EXPECT_NEAR(weighted.Evaluate(0.5f), 0.1324f, 1e-3f);
  weighted.keys[0].weighted = WeightedMode::In;
  EXPECT_NEAR(weighted.Evaluate(0.5f), plain.Evaluate(0.5f), 1e-5f);
  EXPECT_EQ(weighted.Evaluate(0), 0);
  EXPECT_EQ(weighted.Evaluate(1), 1);
}

TEST(RandomIntegers, ExcludeTheTop) {
  Random random(1);
  std::map<int, int> seen;
  for (int i = 0; i < 300; ++i) ++seen[random.Range(-1, 2)];
  EXPECT_THAT(seen, ElementsAre(testing::Key(-1), testing::Key(0), testing::Key(1)));
}

}  // namespace
}  // namespace qx
