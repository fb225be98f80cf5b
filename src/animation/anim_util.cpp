/*
 * Keeps one table of animator parameters for the whole process, from name to id and from id to
 * record. Lookups reach it through Params, which tries the registration again until it has taken
 * hold.
 */
#include "animation/anim_util.h"

#include "engine/base/ordered_map.h"
#include "engine/base/time.h"

namespace qx {
namespace {

struct Registry {
  // The table is registered by the first lookup after the first frame, the one in which the game starts.
  // Until then every name is unknown.
  void Init() {
    if (is_registered) return;
    const auto frame = Time::FrameCount();
    // At most one attempt is made per frame, and none in frame 0, where last_frame starts.
    if (frame == last_frame) return;
    last_frame = frame;
#define QX_REGISTER(field, name, type) Add(AnimUtil::field, name, ParameterType::type);
    QX_ANIM_PARAMS(QX_REGISTER)
#undef QX_REGISTER
    is_registered = !ids.empty();
  }

  void Add(int32_t id, std::string name, ParameterType type) {
    // The name is copied as a key before it is moved into the record. A known name adds nothing,
    // even with another id.
    if (ids.try_emplace(name, id).second)
      params.try_emplace(id, AnimUtil::AnimParam{id, std::move(name), type});
  }

  TextMap<int32_t> ids;
  std::unordered_map<int32_t, AnimUtil::AnimParam> params;
  bool is_registered = false;
  decltype(Time::FrameCount()) last_frame = 0;
};

Registry& Params() {
  // Never deleted, so lookups still work while other statics are being destroyed.
  static Registry& registry = *new Registry;
  registry.Init();
  return registry;
}

}  // namespace

int32_t AnimUtil::GetParamHash(std::string_view name) {
  const int32_t* id = FindValue(Params().ids, name);
  return id ? *id : 0;
}

const AnimUtil::AnimParam* AnimUtil::GetParam(int32_t id) {
  return id ? FindValue(Params().params, id) : nullptr;
}

std::string_view AnimUtil::GetParamName(int32_t id) {
  const AnimParam* param = GetParam(id);
  return param ? std::string_view(param->Name) : "Invalid";
}

void AnimUtil::AddParam(int32_t id, std::string name, ParameterType type) {
  Params().Add(id, std::move(name), type);
}

// Asking may itself run the registration, so the first answers can go from 0 to the whole table.
size_t AnimUtil::RegistryVersion() { return Params().params.size(); }

}  // namespace qx
