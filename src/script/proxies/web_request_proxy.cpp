/*
 * Starts HTTP requests for the scripts and turns each outcome into one Lua call. The caller's id
 * goes out in the request's context and comes back as the last argument, which lets scripts match
 * replies to requests.
 */
#include "script/proxies/web_request_proxy.h"

#include "engine/base/text.h"

namespace qx {

void LuaWebRequestProxy::RequestSuccess(const WebRequestInfo& info, const std::string& result,
                                        const WebRequestContext& context) {
  RequestTextSuccessFunction(info.Url, info.Args, info.Method, Trim(result), context.RequestId);
}

void LuaWebRequestProxy::RequestError(const WebRequestInfo& info, int64_t responseCode,
                                      const std::string& error, const WebRequestContext& context) {
  RequestErrorFunction(info.Url, info.Args, info.Method, responseCode, error, context.RequestId);
}

void LuaWebRequestProxy::RequestProgress(const WebRequestInfo& info, float progress,
                                         const WebRequestContext& context) {
  RequestProgressFunction(info.Url, info.Args, info.Method, progress, context.RequestId);
}

bool LuaWebRequest::ReqeustTextContent(std::string url, std::string args, std::string id,
                                       WebRequestMethodType methodType) {
  const auto proxy = LuaKernel::GetProxy<LuaWebRequestProxy>();
  // Nothing is sent in this case, and no callback follows.
  if (!proxy) return false;
  // The receivers are raw pointers, one for each receiver interface, so KeepAlive must hold the
  // proxy until the request is done.
  return Network::WebRequest::NewRequest().KeepAlive(proxy).StartRequest<std::string>(
      {std::move(url), std::move(args), methodType}, proxy.get(), proxy.get(), {std::move(id)});
}

}  // namespace qx
