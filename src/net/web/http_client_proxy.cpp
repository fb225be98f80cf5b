/*
 * Turns a JSON text and the chosen images into one list of form parts, which GameManager sends.
 * The image source and the finish callback are file-level state shared by every post, so both must
 * be set before the post that is to use them. Unusable input is logged and dropped, and the
 * callback is not called for it.
 */
#include "net/web/http_client_proxy.h"

#include "core/game_manager.h"
#include "core/log_subsystem.h"
#include "engine/base/json.h"
#include "engine/scene/scene_object.h"
#include "engine/web/web_request.h"
#include "ui/select_image_proxy.h"

namespace qx {
namespace {

constexpr const char* kKeys[] = {"fld_content", "fld_problem_id", "fld_project_name",
                                 "fld_role_id", "fld_server_id",  "progressId",
                                 "sign",        "timestamp"};

Handle<SelectImageProxy> image_proxy;
auto& on_post_finished = *new Callback<void(const std::string&)>;

Json ParseOrNull(std::string_view text) {
  try {
    return Json::Parse(text);
  } catch (const Error&) {
    return {};
  }
}

}  // namespace

// A null object leaves the earlier proxy in place.
void HttpClientProxy::InitSelectImageProxy(Handle<SceneObject> object) {
  if (object) image_proxy = object->GetComponent<SelectImageProxy>();
}

void HttpClientProxy::SetOnPostFinishEvent(Callback<void(const std::string&)> action) {
  on_post_finished = std::move(action);
}

void HttpClientProxy::PostHttpData(const std::string& url, const std::string& json_data) {
  if (url.empty()) return LogSubsystem::LogError("PostHttpData: 传入Url为空");
  if (json_data.empty()) return LogSubsystem::LogError("PostHttpData: 传入Json为空");
  const Json fields = ParseOrNull(json_data);
  if (!fields.IsObject()) return LogSubsystem::LogError("PostHttpData: 传入数据为空");

  std::vector<WebRequestOptions::FormPart> form;
  for (const char* key : kKeys) {
    // A string goes in bare, since Dump would keep its JSON quotes: "7" and 7 both arrive as 7. An
    // absent field gets no part.
    if (const Json* value = fields.Find(key))
      form.push_back({key, value->IsString() ? value->AsString() : value->Dump()});
  }
  const std::optional<std::vector<Bytes>> pictures =
      image_proxy ? image_proxy->GetAllTextureData() : std::nullopt;
  // Without a proxy, or without picture data from it, the form goes out with its text fields
  // alone.
  for (const Bytes& picture : pictures.value_or(std::vector<Bytes>()))
    form.push_back({"", std::string(AsText(picture)), "", "application/octet-stream"});
  GameManager::Manager()->SendDataToWeb(url, std::move(form), on_post_finished);
}

}  // namespace qx
