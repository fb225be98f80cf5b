/*
 * Hooks animation playback into the frame loop and opens it to Lua scripts.
 * RegisterAnimationPlayback first registers the asset loaders and the per-frame step, then
 * describes the script classes. Animator is described in three rounds: the members that take no
 * parameter or state name, then BindNamedMembers once for text and once for hashes. No state is
 * kept here; script calls go straight to the C++ members.
 */
#include "engine/animation/animator.h"
#include "engine/animation/clip_loader.h"
#include "engine/animation/ik_solvers.h"
#include "engine/animation/spring_bone.h"
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"

namespace qx {
namespace {

// Scripts name parameters and states by text or by hash.
template <class Name>
void BindNamedMembers() {
  using Layer = std::optional<int>;
  using Start = std::optional<float>;
  // Both instantiations add the same member names to the same class and differ only in the type of
  // the name argument. std::string and int32_t each convert to NameId, so one set of bodies serves
  // both.
  lua::Class<Animator>("Animator")
      .Method("GetFloat", [](Animator& a, Name name) { return a.GetFloat(name); })
      .Method("GetInteger", [](Animator& a, Name name) { return a.GetInteger(name); })
      .Method("GetBool", [](Animator& a, Name name) { return a.GetBool(name); })
      .Method("SetFloat", [](Animator& a, Name name, float value) { a.SetFloat(name, value); })
      .Method("SetInteger", [](Animator& a, Name name, int value) { a.SetInteger(name, value); })
      .Method("SetBool", [](Animator& a, Name name, bool value) { a.SetBool(name, value); })
      .Method("SetTrigger", [](Animator& a, Name name) { a.SetTrigger(name); })
      .Method("ResetTrigger", [](Animator& a, Name name) { a.ResetTrigger(name); })
      .Method("Play", [](Animator& a, Name state, Layer layer,
                         Start start) { return a.Play(state, layer.value_or(-1), start.value_or(0)); })
      .Method("CrossFade", [](Animator& a, Name state, float seconds, Layer layer, Start start) {
        // Omitted arguments get the defaults of the C++ call: CrossFade("Run", 0.2) goes on with
        // layer -1, which looks for the first layer that has the state, and start 0.
        return a.CrossFade(state, seconds, layer.value_or(-1), start.value_or(0));
      });
}

}  // namespace

void RegisterAnimationPlayback() {
  RegisterClipLoaders();
  RegisterAssetLoader(".controller.json", TypeOf<StateChart>(), [](AssetFile& file) {
    file.wanted = &TypeOf<StateChart>();
    return LoadStoredAsset(file);
  });
  FrameLoop::On(Stage::Animation).Add(&Animator::AdvanceAll);

  lua::Class<AnimationClip>("AnimationClip")
      .Property("length", &AnimationClip::Length)
      .Field("loops", &AnimationClip::loops);
  lua::Class<ClipEvent>("ClipEvent");
  lua::Class<StateChart>("StateChart");
  lua::Class<StateInfo>("StateInfo")
      .Method("IsName", &StateInfo::IsName)
      .Field("nameHash", &StateInfo::name_hash)
      .Field("normalizedTime", &StateInfo::normalized_time)
      .Field("length", &StateInfo::length);
  // A script can call NameHash once, keep the number and pass it to the int32_t members, which
  // spares hashing the text at each call.
  lua::Class<Animator>("Animator")
      .Static("NameHash", [](std::string_view name) { return NameHash(name); })
      .Property("layerCount", &Animator::LayerCount)
      .Method("GetLayerWeight", &Animator::LayerWeight)
      .Method("SetLayerWeight", &Animator::SetLayerWeight)
      .Method("GetCurrentState", &Animator::CurrentState)
      .Method("IsInTransition", &Animator::IsInTransition)
      .Method("Rebind", &Animator::Rebind);
  BindNamedMembers<std::string>();
  BindNamedMembers<int32_t>();
  lua::Class<IkSolver>("IkSolver").Method("Solve", &IkSolver::Solve);
  lua::Class<AimSolver>("AimSolver");
  lua::Class<LimbSolver>("LimbSolver");
  lua::Class<LookAtSolver>("LookAtSolver");
  lua::Class<SpringBone>("SpringBone");
  lua::Class<SpringBoneCollider>("SpringBoneCollider");
}

}  // namespace qx
