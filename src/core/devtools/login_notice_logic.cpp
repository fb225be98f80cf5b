#include "core/devtools/login_notice_logic.h"

#include "core/game_manager.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/device/phone.h"

namespace qx {
namespace {

std::optional<std::string> TextOf(const Json& value) {
  return value.IsString() ? std::optional(value.AsString()) : std::nullopt;
}

}  // namespace

void LoginNoticeLogic::GetNotice(OnShowNotice OnShowNoticeEvent, OnShowNoticeError OnShowNoticeError) {
  if (!OnShowNoticeEvent) {
    Log::Error("登录公告回调为空");
    return;
  }
  const Handle<GameManager> manager = GameManager::Manager();
  if (!manager) return;
  manager->GerLauncherData([OnShowNoticeEvent, OnShowNoticeError](const std::string& reply) {
    ShowNotice(reply, OnShowNoticeEvent, OnShowNoticeError);
  });
}

void LoginNoticeLogic::ShowNotice(const std::string& reply, const OnShowNotice& OnShowNoticeEvent,
                                  const OnShowNoticeError& OnShowNoticeError) {
  if (reply.empty()) return;
  Json root;
  try {
    root = Json::Parse(reply);
  } catch (const std::exception&) {
    return;
  }
  if (!root.IsObject()) return;
  const std::string language = Phone::SystemLanguageName();
  const Json* notice = root.Find(NoticeKey);
  if (!notice) {
    OnShowNoticeError();
    return Log::Info("当前语言 {}, 不存在公告", language);
  }
  // A notice that is not an object has neither part.
  const Json* content = notice->IsObject() ? notice->Find(ContentKey) : nullptr;
  const Json* title = notice->IsObject() ? notice->Find(TitleKey) : nullptr;
  if (!content) {
    OnShowNoticeError();
    return Log::Error("当前语言 {}, 没有公告内容", language);
  }
  if (!title) {
    OnShowNoticeError();
    return Log::Error("当前语言 {}, 没有公告标题", language);
  }
  OnShowNoticeEvent(TextOf(*title), TextOf(*content));
}

}  // namespace qx
