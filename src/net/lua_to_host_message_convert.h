#pragma once

#include "engine/reflection/type_info.h"
#include "net/received_message.h"

namespace qx {

struct LuaToHostMessageConvert {
  // The client's own form of a target move or a state change that scripts built; null for any other pair or
  // class. A move without its data or positions, or a change without a name, throws.
  static std::shared_ptr<HostMessage> Parse(int cmd_type, int cmd_id, const AnyRef& message);
};

}  // namespace qx
