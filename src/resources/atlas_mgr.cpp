#include "resources/atlas_mgr.h"

namespace qx {

// TODO(canvas): answer the atlas request
void AtlasMgr::OnEnable() {}
void AtlasMgr::OnDisable() {}

}  // namespace qx
