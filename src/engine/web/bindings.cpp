/*
 * Hooks the web requests' shutdown into the frame loop and gives Lua UrlEncode.
 */
#include "engine/lua/binder.h"
#include "engine/scene/frame_loop.h"
#include "engine/web/web_request.h"

namespace qx {

void RegisterWeb() {
  FrameLoop::On(Stage::Shutdown).Add(&WebRequest::Shutdown);
  lua::Module("").Static("UrlEncode", UrlEncode);
}

}  // namespace qx
