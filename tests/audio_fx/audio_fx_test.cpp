/*
 * Runs a whole game with its mixer in capture mode, then checks sounds, particle effects, trails
 * and a drawn curve by what a player would hear or find in the scene. Tests advance time by hand
 * with Step, whose plain step is 0.02 s, so each frame count below stands for a length of time.
 * Loads are finished with steps of zero length, which keeps loading from using up the durations
 * under test. Sound is judged from captured samples, by loudness or by the strength of one pitch,
 * and effects by the emitters and trails found in the scenes. A second fixture adds a player who
 * listens and places the sample's own templates through Lua.
 */
#include <complex>
#include <numeric>
#include <set>

#include "audio_fx/audio_player.h"
#include "audio_fx/ground_particle_emitter.h"
#include "audio_fx/particle_player.h"
#include "audio_fx/sound_component.h"
#include "audio_fx/table_sounds.h"
#include "audio_fx/trail_components.h"
#include "audio_fx/trail_renderer_player.h"
#include "engine/canvas/ui_rect.h"
#include "engine/graphics/particle_emitter.h"
#include "engine/graphics/ribbons.h"
#include "engine/graphics/sky.h"
#include "resources/resource_manager.h"
#include "tests/support/allocations.h"
#include "tests/support/game_test.h"

namespace qx {
namespace {

using ::testing::SizeIs;

class AudioFxTest : public GameTest {
 protected:
  AudioFxTest() {
    // The mixer has to be open before the game starts, because the start itself sets the
    // background music playing.
    Mixer::OpenForCapture();
    StartGame("require('TableData')");
  }

  // The next second of the mix, as the frames go by: one channel of it.
  static std::vector<float> Listen(int channel = 0) {
    // A capture interleaves two channels, so channel 0 takes samples 0, 2, 4 and channel 1 takes
    // 1, 3, 5. Fifty frames of 0.02 s make the second, and the game moves on by that second too.
    std::vector<float> heard;
    for (int frame = 0; frame < 50; ++frame) {
      Step();
      const std::vector<float> mix = Mixer::Capture(kFrame);
      for (size_t i = channel; i < mix.size(); i += 2) heard.push_back(mix[i]);
    }
    return heard;
  }

  // The root mean square of the samples. The 0.0 makes the sum run in double. An empty sound would
  // give NaN, which fails either comparison, so a capture that yields nothing cannot pass as
  // silence.
  static double Loudness(const std::vector<float>& sound) {
    return std::sqrt(std::inner_product(sound.begin(), sound.end(), sound.begin(), 0.0) / sound.size());
  }

  // One term of a Fourier transform: the sound is multiplied by a wave turning at the given pitch
  // and averaged, so other pitches largely cancel out. A steady sine of amplitude 0.2 at that
  // pitch gives about 0.1, whatever the length of the sound.
  static double StrengthOf(double hertz, const std::vector<float>& sound) {
    std::complex<double> sum;
    for (size_t i = 0; i < sound.size(); ++i)
      sum += std::polar(1.0, 2 * M_PI * hertz * i / Mixer::kCaptureRate) * double{sound[i]};
    return std::abs(sum) / sound.size();
  }

  // Lets pending loads complete without any game time passing. The step before the wait gives
  // requests made just now a frame to begin, and the two after it let the loaded things be set up.
  // A failed ASSERT here leaves only this helper, and the calling test goes on.
  static void FinishLoads() {
    Step(1, 0);
    ASSERT_TRUE(StepUntil([] { return !ResourceManager::IsAsynLoadingResource(); }, 0));
    Step(2, 0);
  }

  // Hands back the parameter after the play has begun, so that a caller can still attach its
  // completion handler or read the number to stop the effect by.
  static std::shared_ptr<ParticleProcessorParameter> PlaySparks(float duration,
                                                                Handle<SceneObject> owner = {}) {
    const auto parameter = std::make_shared<ParticleProcessorParameter>();
    parameter->FillByAttachObj("Sparks", duration, owner, kUp);
    ParticlePlayer::Play(parameter);
    return parameter;
  }
};

// The two scenes' music is told apart by bass note, since both play under the same sound name and
// a count could not show which is heard.
TEST_F(AudioFxTest, TheMusicPlaysOnceAndFollowsTheScene) {
  constexpr double kCampBass = 110, kIslandBass = 146.83;
  EXPECT_EQ(Sound::CountPlaying("Music_Background"), 1);
  const std::vector<float> camp = Listen();
  EXPECT_GT(StrengthOf(kCampBass, camp), 10 * StrengthOf(kIslandBass, camp));

  // Two changes in one frame: the later one has to win.
  AudioPlayer::PlaySceneBGM(TargetSceneType::ArenaScene);
  AudioPlayer::PlaySceneBGM(TargetSceneType::UpdateScene);
  // This second is thrown away, as it holds the change from one music to the other.
  Listen();
  const std::vector<float> island = Listen();
  EXPECT_GT(StrengthOf(kIslandBass, island), 5 * StrengthOf(kCampBass, island));

  // The fade lasts 500 ms, so the next second still holds some sound and the one after it must
  // hold none.
  Lua("AudioPlayer.Stop('Music_Background', nil, 500)");
  EXPECT_GT(Loudness(Listen()), 0.001);
  EXPECT_LT(Loudness(Listen()), 0.0001);
}

TEST_F(AudioFxTest, AStopEndsTheSoundOnItsOwnObjectAloneAndWithoutOneOnTheGlobalEmitter) {
  // The same sound now plays twice, once on the global emitter since the start and once on the
  // radio, so the count shows which stops reach which.
  SceneObject& radio = SceneObject::Create("Radio");
  AudioPlayer::Play("Music_Background", "", radio);
  ASSERT_EQ(Sound::CountPlaying("Music_Background"), 2);
  AudioPlayer::Stop("Music_Background", &SceneObject::Create("Bystander"));
  Step();
  ASSERT_EQ(Sound::CountPlaying("Music_Background"), 2)
      << "another object's stop is not the global emitter's";
  Lua("AudioPlayer.Stop('Music_Background', nil)");
  Step();
  EXPECT_EQ(Sound::CountPlaying("Music_Background"), 1) << "the radio plays on";
  AudioPlayer::Stop("Music_Background", radio);
  Step();
  EXPECT_EQ(Sound::CountPlaying("Music_Background"), 0);
}

// Both take an object that has gone for none, so the stop reaches the global emitter where the play put it.
TEST_F(AudioFxTest, AStopThroughTheHandleOfAnObjectThatHasGoneEndsWhatItsPlayStarted) {
  // The handle outlives its object: DestroyNow removes the object before the play, so both the
  // play and the stop are given a handle to nothing.
  const Handle<SceneObject> gone = &SceneObject::Create("Gone");
  gone->DestroyNow();
  AudioPlayer::Play("Crickets", "World", gone);
  Step();
  ASSERT_EQ(Sound::CountPlaying("Crickets"), 1);
  AudioPlayer::Stop("Crickets", gone);
  Step(100);
  EXPECT_EQ(Sound::CountPlaying("Crickets"), 0);
}

TEST_F(AudioFxTest, PositionalSoundsAreHeardFromTheListenersObjectOnReusedEmitters) {
  // Silences the music, so that Loudness measures the grunts alone. The Listen below gives the
  // change a second to take effect.
  AudioPlayer::SetRTPCValue("MusicVolume", 0);
  SceneObject& player = SceneObject::Create("Player");
  AudioPlayerListener::Instance().BindSceneObj(player);
  Listen();
  int ended = 0;
  // Each call plays a fresh grunt at x = 100 and listens for a second, long enough for it to end.
  // Comparing two channels therefore takes two plays, and it does not matter which of them is
  // evaluated first.
  const auto grunt = [&](int channel) {
    AudioPlayer::Play("Grunt", "World", Vector3(100, 0, 0), [&](const std::string&) { ++ended; });
    return Loudness(Listen(channel));
  };
  EXPECT_LT(grunt(1), 0.0001);
  // From the origin the grunt was 100 units away and inaudible. Now it is 3 units away on one
  // side, so channel 1 must be over three times as loud as channel 0.
  player.SetPosition({97, 0, 0});
  EXPECT_GT(grunt(1), 3 * grunt(0));
  EXPECT_EQ(ended, 3);
  // Three plays have left a single child, so each later one took over the emitter of the one
  // before.
  EXPECT_EQ(Scenes::Find("_PositionAudioRootObj_")->ChildCount(), 1);
}

TEST_F(AudioFxTest, ASoundPostedOverAndOverIsHeardEachTimeAndAllocatesNothingOnceWarm) {
  AudioPlayer::SetRTPCValue("MusicVolume", 0);
  SceneObject& player = SceneObject::Create("Player");
  AudioPlayerListener::Instance().BindSceneObj(player);
  AudioPlayer::Play("Grunt", "World", player);  // Loads its bank.
  Listen();
  uint64_t allocations = 0;
  for (int round = 0; round < 4; ++round) {
    // Only the post itself is measured, as the listening allocates its own vectors. The first two
    // rounds are for warming up, and the last two must cost nothing.
    const uint64_t made = AllocationsIn([&] { Sound::Post("Grunt", player); });
    if (round >= 2) allocations += made;
    EXPECT_GT(Loudness(Listen()), 0.001) << "round " << round;
  }
  // The sound library allocates by itself now and then, which only a sanitizer's count would include.
  if (!kCountsLibraryAllocations) {
    EXPECT_EQ(allocations, 0u);
  }
}

TEST_F(AudioFxTest, ACrowdThatSoundsAllAtOnceAllocatesNothingOnceEachHasSounded) {
  AudioPlayer::SetRTPCValue("MusicVolume", 0);
  SceneObject& player = SceneObject::Create("Player");
  AudioPlayerListener::Instance().BindSceneObj(player);
  AudioPlayer::Play("Grunt", "World", player);
  Listen();
  std::vector<SceneObject*> crowd;
  // Each object sounds once alone, so whatever is set up per object is in place before the count.
  // Twelve sounding together is still new when it is measured.
  for (int n = 0; n < 12; ++n) {
    crowd.push_back(&SceneObject::Create("Grunter"));
    crowd.back()->SetPosition({static_cast<float>(n), 0, 1});
    Sound::Post("Grunt", *crowd.back());
    Listen();  // Over before the next one starts.
  }
  const uint64_t made = AllocationsIn([&] {
    for (SceneObject* grunter : crowd) Sound::Post("Grunt", *grunter);
  });
  EXPECT_EQ(Sound::CountPlaying("Grunt"), 12);
  if (!kCountsLibraryAllocations) {
    EXPECT_EQ(made, 0u);
  }
  EXPECT_GT(Loudness(Listen()), 0.001);
  EXPECT_EQ(Sound::CountPlaying("Grunt"), 0);
}

TEST_F(AudioFxTest, ABankThatFailsIsNotLoadedAndNotAskedForAgain) {
  int complaints = 0;
  // Contains gives a bool, so each matching entry adds one.
  Log::Written().Add([&](const LogEntry& entry) { complaints += Contains(entry.text, "sound bank Opera"); });
  // The second play names another bank, yet it must neither load World nor bring a second
  // complaint about Opera.
  Lua("AudioPlayer.Play('Aria', 'Opera') AudioPlayer.Play('Aria', 'World')");
  // The listener holds a reference to a local of this test, so it has to go before the test
  // returns.
  Log::Written().Clear();
  EXPECT_EQ(complaints, 1);
  EXPECT_FALSE(AudioPlayer::BankIsLoaded("Opera"));
  EXPECT_FALSE(AudioPlayer::BankIsLoaded("World"));
  EXPECT_TRUE(AudioPlayer::BankIsLoaded("Music"));
}

TEST_F(AudioFxTest, ADayTimeSoundKeepsToItsWindow) {
  Sky& sky = SceneObject::Create("Sky").AddComponent<Sky>();
  AudioTimeTask& task = SceneObject::Create("Meadow").AddComponent<AudioTimeTask>();
  task.AudioId = 21;
  const struct {
    float start, stop, hour;
    int playing;
  } cases[] = {{22, 6, 23.5f, 1}, {22, 6, 3, 1},      {22, 6, 12, 0}, {6, 18, 5.99f, 0},
               {6, 18, 18, 1},    {6, 18, 18.01f, 0}, {30, 24, 7, 1}};
  for (const auto& [start, stop, hour, playing] : cases) {
    std::tie(task.StartTime, task.StopTime, sky.time_of_day) = std::tuple(start, stop, hour);
    Step(2);
    EXPECT_EQ(Sound::CountPlaying("Crickets"), playing) << start << " to " << stop << " at " << hour;
  }
}

TEST_F(AudioFxTest, APlaylistSurvivesFewClipsDuplicatesAndStaleLoads) {
  ClipSource& source = SceneObject::Create("Jukebox").AddComponent<ClipSource>();
  SoundComponent& jukebox = source.Object().AddComponent<SoundComponent>();
  // Replaced at once by the next list, so a clip of this one that loads late must not be played:
  // Grunt would show up as a third name below.
  jukebox.InitSound({"Grunt"}, PlaySoundMode::OrderPlayLoop);
  jukebox.InitSound({"Step1", "Step2", "Step1"}, PlaySoundMode::RandomPlayNoneRepet);
  ASSERT_TRUE(StepUntil([&] { return source.IsPlaying(); }, 0));
  std::map<std::string, int> heard;
  // Two steps of a second each outlast a clip, so every pick sees the next one. Step1 is listed
  // twice but must count once: with two distinct clips and no repeats they alternate, five times
  // each in ten picks.
  for (int pick = 0; pick < 10; ++pick, Step(2, 1)) ++heard[source.clip->Name()];
  EXPECT_THAT(heard, ElementsAre(testing::Pair("Step1", 5), testing::Pair("Step2", 5)));
}

TEST_F(AudioFxTest, AListPlayedOnceFallsSilentUntilTheNextListStartsFromItsFirstClip) {
  ClipSource& source = SceneObject::Create("Jukebox").AddComponent<ClipSource>();
  SoundComponent& jukebox = source.Object().AddComponent<SoundComponent>();
  // Each clip as it starts, until the jukebox has been silent for a while.
  const auto heard = [&] {
    std::vector<std::string> clips;
    bool was_playing = false;
    // Ends after 20 silent frames in a row, or after 3000 frames (60 s) if the sound never stops.
    for (int frame = 0, silent = 0; frame < 3000 && silent < 20; ++frame) {
      Step();
      const bool playing = source.IsPlaying();
      // A clip counts as new when sound begins after silence or the name changes while playing.
      // Reading back() is sound here, because was_playing can only be true once a first clip has
      // been noted.
      if (playing && (!was_playing || clips.back() != source.clip->Name()))
        clips.push_back(source.clip->Name());
      // Silence before the first clip is not counted, or a slow load would end the wait with
      // nothing heard.
      silent = playing || clips.empty() ? 0 : silent + 1;
      was_playing = playing;
    }
    return clips;
  };
  jukebox.InitSound({"Step1"}, PlaySoundMode::OrderPlayOnce);
  EXPECT_THAT(heard(), ElementsAre("Step1"));
  // Longer than the last, so that a list which went on from where that one ended would still be heard, but
  // not whole. The ordered modes go by the order in which the loads completed.
  jukebox.InitSound({"Grunt", "Step2", "Step1"}, PlaySoundMode::OrderPlayOnce);
  EXPECT_THAT(heard(), ::testing::UnorderedElementsAre("Grunt", "Step2", "Step1"));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFxTest, ALoopingEffectStopsInTimeAndIsReusedAwayFromItsLastOwner) {
  SceneObject& owner = SceneObject::Create("Owner");
  int completed = 0;
  PlaySparks(2, owner)->OnCompleteEventHandler = [&](auto&&...) { ++completed; };
  FinishLoads();
  // Kept as a handle, so that the same emitter can be followed after it leaves its owner and be
  // seen to go at the end.
  const Handle<ParticleEmitter> emitter = owner.GetComponentInChildren<ParticleEmitter>();
  // 98 steps are 1.96 s, just short of the 2 s asked for; three more make 2.02 s. By then it emits
  // no more, but its last particles still live, and the effect completes only after they have
  // died.
  Step(98);
  EXPECT_TRUE(emitter->IsEmitting());
  Step(3);
  EXPECT_TRUE(emitter->IsAlive() && !emitter->IsEmitting());
  Step(100);
  EXPECT_EQ(completed, 1);

  // If the reused emitter still hung below its old owner, it would now be inactive and could not
  // run.
  owner.SetActive(false);
  PlaySparks(0);
  EXPECT_TRUE(emitter->IsRunning() && emitter->IsEmitting());
  ParticlePlayer::Clear();
  Step();
  EXPECT_FALSE(emitter);
}

// A puff of dust and the print that outlives it: the effect lasts as long as either, whichever goes last.
TEST_F(AudioFxTest, AnEffectEndsWhenTheLastOfItsEmittersHasDied) {
  int completed = 0;
  const auto play = [&] {
    const auto parameter = std::make_shared<ParticleProcessorParameter>();
    parameter->FillByWorldPosition("Dust", {1, 0, 1}, kUp, 0);
    parameter->OnCompleteEventHandler = [&](auto&&...) { ++completed; };
    ParticlePlayer::Play(parameter);
  };
  play();
  FinishLoads();
  // One second in, the print is still there. The 110 steps after it bring the total to 3.2 s, by
  // which time both have died.
  Step(50);
  EXPECT_EQ(completed, 0) << "the print stays after the puff";
  Step(110);
  EXPECT_EQ(completed, 1);

  play();
  Step();
  for (const Handle<ParticleEmitter>& emitter : Scenes::FindComponents<ParticleEmitter>()) {
    if (emitter->Object().Name() != "Print") continue;
    // Stop alone would leave the particles already out to live on, so Clear takes them away too.
    // That makes the print end first, the reverse of the first play.
    emitter->Stop();
    emitter->Clear();
  }
  Step();
  EXPECT_EQ(completed, 1) << "the puff still flies";
  Step(30);
  EXPECT_EQ(completed, 2);
}

TEST_F(AudioFxTest, AStopDuringTheLoadStillEndsTheEffect) {
  bool completed = false;
  const auto parameter = PlaySparks(0);
  parameter->OnCompleteEventHandler = [&](auto&&...) { completed = true; };
  // No step has run since the play, so the effect is stopped before it has finished loading. Its
  // handler must be called all the same.
  ParticlePlayer::StopByNum(parameter->ParticleNumber);
  FinishLoads();
  EXPECT_TRUE(completed);
}

TEST_F(AudioFxTest, FootprintsReuseTheParametersOfFinishedPlaysAndAllocateNothingOnceWarm) {
  // Holding this pointer for the whole test keeps the parameter in use. The tag would give it away
  // if a later play were handed the same one.
  const auto held = ParticleProcessorParameter::Take();
  held->Tag = "held";
  EXPECT_NE(ParticleProcessorParameter::Take(), held) << "one that somebody holds is not handed out";

  std::set<std::string> ids;
  std::string id(64, ' ');  // Room enough, so that copying the id allocates nothing.
  const auto play = [&] {
    const auto parameter = ParticleProcessorParameter::Take();
    // Copies the id instead of keeping the parameter, since a held parameter could not be reused.
    id = parameter->InstanceId;
    EXPECT_EQ(parameter->Tag, "");
    parameter->FillByWorldPosition("Sparks", {1, 0, 1}, kUp, 0.1f);
    ParticlePlayer::Play(parameter);
  };
  // Six rounds to warm up. Each effect lasts 0.1 s and gets 0.6 s to finish, so its parameter is
  // free again for the next round.
  for (int round = 0; round < 6; ++round) {
    play();
    ids.insert(id);
    FinishLoads();
    Step(30);
  }
  uint64_t allocations = 0;
  for (int round = 0; round < 6; ++round) {
    allocations += AllocationsIn(play);
    // Inserting into the set allocates, so it is kept outside the measured call.
    ids.insert(id);
    Step(30);
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_THAT(ids, SizeIs(12)) << "every play has an id of its own";
  // The form of a random (version 4) UUID: the third group starts with 4 and the fourth with 8, 9,
  // a or b.
  EXPECT_THAT(*ids.begin(),
              testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
}

TEST_F(AudioFxTest, AGroundEmitterMarksWhereItWentAndKeepsOnlyItsNewestEffects) {
  const auto emitting = [] {
    std::vector<Vector3> at;
    for (const Handle<ParticleEmitter>& effect : Scenes::FindComponents<ParticleEmitter>())
      if (effect->IsEmitting()) at.push_back(effect->Object().Position());
    return at;
  };
  // The scene may hold emitters of its own, so the marks are counted on top of these.
  const size_t before = emitting().size();
  SceneObject& walker = SceneObject::Create("Walker");
  GroundParticleEmitter& ground = walker.AddComponent<GroundParticleEmitter>();
  ground.ParticleName = "Sparks";
  // Equal ends make the interval exactly 0.2 s. The 50 steps below cover five of them, so it is
  // the lack of movement that holds back further marks.
  ground.EmitIntervalRange = {0.2f, 0.2f};
  ground.MaxActiveParticle = 2;
  ground.StopParticleByDisable = true;
  Step(50);  // Standing still, it leaves one mark only, once its effect has loaded.
  FinishLoads();
  EXPECT_THAT(emitting(), SizeIs(before + 1));

  // Each stop lasts 15 steps, or 0.3 s, which is longer than the interval, so each leaves a mark.
  // With at most two kept, those at 4 and 6 remain and those at 0 and 2 are gone.
  for (const float x : {2, 4, 6}) {
    walker.SetPosition({x, 0, 0});
    Step(15);
    FinishLoads();
  }
  const std::vector<Vector3> marks = emitting();
  EXPECT_THAT(marks, SizeIs(before + 2));
  EXPECT_EQ(std::ranges::count(marks, Vector3(2, 0, 0)) + std::ranges::count(marks, kZero), 0);

  walker.SetActive(false);
  Step();
  EXPECT_THAT(emitting(), SizeIs(before));
  // Switched on again, it marks its place at once: FinishLoads lets no time pass, and the walker
  // has not moved.
  walker.SetActive(true);
  FinishLoads();
  EXPECT_THAT(emitting(), SizeIs(before + 1));
}

TEST_F(AudioFxTest, ATrailStaysThroughItsFadeAndALateLoadLeavesTheNextPlayAlone) {
  SceneObject &first = SceneObject::Create("First"), &second = SceneObject::Create("Second");
  // Played and stopped within one frame, before its load can finish. When that load arrives, it
  // must neither add a trail to First nor disturb the play on Second.
  TrailRendererPlayer::Stop(TrailRendererPlayer::Play("Swish", first, 0));
  const int id = TrailRendererPlayer::Play("Swish", second, 0);
  ASSERT_TRUE(StepUntil([&] { return second.ChildCount() > 0; }, 0));
  EXPECT_THAT(Scenes::FindComponents<Trail>(), SizeIs(1));

  TrailRendererPlayer::Stop(id);
  // 14 steps are 0.28 s and 17 are 0.34 s, on either side of the 0.3 s fade.
  Step(14);
  EXPECT_EQ(second.ChildCount(), 1);
  Step(3);
  EXPECT_EQ(second.ChildCount(), 0);
  // The trail has left its object but still exists, which only a search that includes inactive
  // ones is sure to show.
  EXPECT_THAT(Scenes::FindComponents<Trail>(Inactive::Include), SizeIs(1));
}

TEST_F(AudioFxTest, ATimedTrailStopsByItselfAndFadesBeforeItLeaves) {
  SceneObject& blade = SceneObject::Create("Blade");
  const int id = TrailRendererPlayer::Play("Swish", blade, 1.5f);
  ASSERT_TRUE(StepUntil([&] { return blade.ChildCount() > 0; }, 0));
  Step(73);  // 1.46 s in.
  EXPECT_TRUE(blade.GetComponentInChildren<Trail>()->IsEnabled());
  // 88 steps are 1.76 s, and the fade ends at 1.8 s.
  Step(15);  // Stopped at 1.5 s, and fading for 0.3 s.
  EXPECT_EQ(blade.ChildCount(), 1);
  TrailRendererPlayer::Stop(id + 1);  // Nobody's.
  // 1.86 s in, so the fade is over. The stop with an unknown id has neither failed nor held it up.
  Step(5);
  EXPECT_EQ(blade.ChildCount(), 0);
}

TEST(WavFiles, ThatAreDamagedAreRefused) {
  AudioClip clip;
  clip.samples = {1, -2, 3};
  Bytes file = clip.ToWav();
  EXPECT_EQ(AudioClip::FromWav(file)->samples, clip.samples);
  // Cuts the file at every length from nothing to one byte short. Each piece must be refused with
  // an error that has a message.
  for (size_t size = 0; size < file.size(); ++size)
    EXPECT_NE(ErrorOf([&] { AudioClip::FromWav(ByteView(file).first(size)); }), "");
}

TEST_F(AudioFxTest, ACurveIsDrawnInSweepsByTwoHeadsInTurn) {
  SceneObject& area = SceneObject::Create("Area");
  area.AddComponent<UiRect>().SetSize({100, 50});
  CurveController& curve = area.AddComponent<CurveController>();
  // Without trails or curves there is nothing to draw, and the start must throw.
  EXPECT_THROW(curve.StartTrail(), Error);
  std::vector<Trail*> trails;
  for (const char* name : {"Head1", "Head2"}) {
    SceneObject& head = SceneObject::Create(name);
    head.SetParent(&area);
    trails.push_back(&head.AddComponent<Trail>());
    // The two lists are filled in the same order, so an index means the same head in both.
    curve.TrailTransformList.push_back(Handle(&head.AddComponent<UiRect>()));
  }
  // The curve runs straight from (0, 0) to (1, 1). Stretched over an area of 100 by 50, its height
  // is half its x at every point.
  curve.AnimationCurveList = {Curve::Linear(0, 0, 1, 1)};
  curve.StartTrail();
  EXPECT_EQ(curve.SamplingCount, 500);
  EXPECT_FLOAT_EQ(curve.TotalTime, 10);
  EXPECT_FLOAT_EQ(trails[1]->time, 9.5f);

  const auto at = [&](int head) { return curve.TrailTransformList[head]->AnchoredPosition(); };
  // Halfway through the first sweep, which the second head draws, on the curve. Each stop on a point costs a
  // little of a step, so the head runs slightly behind the clock.
  Step(250);
  EXPECT_NEAR(at(1).x, 50, 3);
  EXPECT_NEAR(at(1).y, at(1).x / 2, 0.3f);
  // 510 steps make 10.2 s, so the second sweep is 0.2 s old and its head has come about 2 units of
  // the 100.
  Step(260);  // The first head has begun the next sweep at the left, and the second has stopped at the right.
  EXPECT_LT(at(0).x, 5);
  EXPECT_NEAR(at(1).x, 100, 3);
}

// The sample's own content, as the island places it.
class PlacedEffectsTest : public AudioFxTest {
 protected:
  PlacedEffectsTest() {
    AudioPlayer::SetRTPCValue("MusicVolume", 0);
    AudioPlayerListener::Instance().BindSceneObj(player_);
  }

  static SceneObject& Place(std::string_view path) {
    // The instance stays in the Lua global Placed, so a test can go on using it from Lua until the
    // next call replaces it.
    Lua(fmt::format(
        "Placed = LuaResourceLoader.LoadResourceSync(Template, '{}', false, "
        "AutoInstanceClearType.ApplicationQuit, ResourceLoadPriority.Priority_Auto):Instantiate()",
        path));
    return *LuaKernel::GetMainState()->Run("return Placed").As<Handle<SceneObject>>();
  }

  // Made after the base constructor has started the game and before this constructor's body, which
  // binds the listener to it.
  SceneObject& player_ = SceneObject::Create("Player");
};

TEST_F(PlacedEffectsTest, ABonfireCracklesNearbyTurnsItsSpitsAndSendsItsSmokeStraightUp) {
  SceneObject& bonfire = Place("Items/Bonfire");
  bonfire.SetPosition({0, 0, 3});
  bonfire.SetRotation(Euler(12, 40, -8));  // As it lies on a slope.
  EXPECT_GT(Loudness(Listen()), 0.001);
  EXPECT_EQ(Sound::CountPlaying("Crackle"), 1);
  player_.SetPosition({0, 0, -60});
  // Drops the second in which the sound dies away; the player is now 63 units from the fire.
  Listen();
  EXPECT_LT(Loudness(Listen()), 0.0001);

  const Quaternion spit = bonfire.Find("Slot_2")->LocalRotation();
  // The listening above took three seconds, in which the spits have turned. The other two must
  // match this one, so they turn together.
  EXPECT_GT(Angle(spit, Quaternion()), 10.0f);
  for (const char* slot : {"Slot_1", "Slot_3"})
    EXPECT_LT(Angle(bonfire.Find(slot)->LocalRotation(), spit), 0.01f);
  // The fire is tilted, so smoke that merely kept its local rotation would lean with it.
  EXPECT_THAT(bonfire.Find("Smoke")->Forward(), IsNear(kUp));

  bonfire.Destroy();
  Step(2);
  EXPECT_EQ(Sound::CountPlaying("Crackle"), 0);
}

TEST_F(PlacedEffectsTest, TheSurfPlaysItsThreeWavesInTurn) {
  SceneObject& surf = Place("Sound/Surf");
  // Reaches the instance through the global that Place has left.
  Lua("Placed:GetComponent(SoundComponent):InitSound({'Surf1', 'Surf2', 'Surf3'}, "
      "PlaySoundMode.RandomPlayNoneRepet)");
  const ClipSource& source = *surf.GetComponent<ClipSource>();
  ASSERT_TRUE(StepUntil([&] { return source.IsPlaying(); }));
  EXPECT_GT(Loudness(Listen()), 0.001);
  std::set<std::string> waves;
  // Steps half a second at a time until the clip changes, starting from null so that the first
  // clip counts as well. It ends at three different clips or when no change comes, and a clip
  // heard again before the others fails the insert.
  for (const AudioClip* last = nullptr;
       waves.size() < 3 && StepUntil([&] { return source.clip.Get() != last; }, 0.5);) {
    last = source.clip.Get();
    EXPECT_TRUE(waves.insert(last->Name()).second) << last->Name() << " again";
  }
  // A set is sorted, so this tells which waves were heard and not in what order.
  EXPECT_THAT(waves, ElementsAre("Surf1", "Surf2", "Surf3"));
}

TEST_F(PlacedEffectsTest, ASwingsArcShowsWhileItSwingsAndIsGoneOnceItEnds) {
  Lua("require('Unit.UnitEffects')");
  SceneObject& hand = SceneObject::Create("Lod0_Bip001_PropR");
  // The arc is looked for below this object, so it has to hang on the player before the swing is
  // started.
  hand.SetParent(&player_);
  LuaKernel::GetMainState()->Global("ArenaUnitOnWeaponTail").Call(1, Handle(&player_), 1);
  // Loads without letting time pass, so the arc is seen at the very start of the swing, at full
  // opacity.
  FinishLoads();
  const auto swish = hand.GetComponentInChildren<ClearTrail>();
  ASSERT_TRUE(swish);
  const Trail& trail = *swish->Object().GetComponent<Trail>();
  EXPECT_EQ(trail.start_color.a, 1);
  Step(15);  // A quarter of a second more ends the swing.
  EXPECT_EQ(trail.start_color.a, 0);
  EXPECT_FALSE(swish->ClearTrailNow);
}

TEST_F(PlacedEffectsTest, TheLocalPlayerKicksUpEarthEveryStrideOrTwo) {
  SceneObject& feet = Place("Figures/Character/Trodden");
  // Counts the active effects by the start of their name, which leaves out any other emitters in
  // the scene.
  const auto kicked = [] {
    return std::ranges::count_if(Scenes::FindComponents<ParticleEmitter>(), [](const auto& emitter) {
      return emitter->Object().Name().starts_with("Trodden") && emitter->Object().IsActiveInHierarchy();
    });
  };
  ASSERT_TRUE(StepUntil([&] { return kicked() == 1; }));
  Step(50);
  EXPECT_EQ(kicked(), 0) << "a standing player kicks up nothing more";
  // A move of 2.5 units is enough for the next kick, where a whole second of standing still
  // brought none.
  feet.SetPosition({0, 0, 2.5f});
  EXPECT_TRUE(StepUntil([&] { return kicked() == 1; }));
}

}  // namespace
}  // namespace qx
