#pragma once

#include <optional>
#include <string>

#include "engine/base/callback.h"

namespace qx {

// The login notice of the launcher reply, for the login scripts.
class LoginNoticeLogic {
 public:
  static constexpr const char* NoticeKey = "Notice";
  static constexpr const char* ContentKey = "Content";
  static constexpr const char* TitleKey = "Title";

  // A title or content that is not text comes as none.
  using OnShowNotice = Callback<void(std::optional<std::string> title, std::optional<std::string> content)>;
  using OnShowNoticeError = Callback<void()>;

  // A failed request, or a reply that is empty or not an object, calls neither.
  static void GetNotice(OnShowNotice OnShowNoticeEvent, OnShowNoticeError OnShowNoticeError);
  // The handling of one reply.
  static void ShowNotice(const std::string& reply, const OnShowNotice& OnShowNoticeEvent,
                         const OnShowNoticeError& OnShowNoticeError);
};

}  // namespace qx
