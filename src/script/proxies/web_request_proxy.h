#pragma once

#include "net/web/web_request.h"
#include "script/lua_kernel.h"

namespace qx {

// Reports the scripts' HTTP requests to them. A request that outlives its kernel reports to nobody.
class LuaWebRequestProxy final : public LuaProxy,
                                 public Tracked,
                                 public IWebRequestEventReceiver<std::string>,
                                 public IWebRequestEventReceiver<> {
 public:
  void RequestSuccess(const WebRequestInfo& info, const std::string& result,
                      const WebRequestContext& context) override;
  void RequestError(const WebRequestInfo& info, int64_t responseCode, const std::string& error,
                    const WebRequestContext& context) override;
  void RequestProgress(const WebRequestInfo& info, float progress, const WebRequestContext& context) override;

 private:
  std::string_view GetLuaName() const override { return "Network.WebRequestProxy"; }

  // The request, what there is to say of it, and the caller's id.
  template <class... Details>
  using Report = Function<void(std::string_view url, std::string_view args, WebRequestMethodType, Details...,
                               std::string_view id)>;
  Report<std::string_view> RequestTextSuccessFunction{this, "WebRequestTextSuccess"};
  Report<int64_t, std::string_view> RequestErrorFunction{this, "WebRequestError"};
  Report<float> RequestProgressFunction{this, "WebRequestProgress"};
};

struct LuaWebRequest {
  static bool ReqeustTextContent(std::string url, std::string args, std::string id,
                                 WebRequestMethodType methodType);
};

}  // namespace qx
