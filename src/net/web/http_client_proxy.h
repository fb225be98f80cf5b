#pragma once

#include "engine/base/callback.h"

namespace qx {

class SceneObject;

// Uploads the feedback form with the pictures that the player chose.
struct HttpClientProxy {
  static void InitSelectImageProxy(Handle<SceneObject> object);
  // Of the JSON object's members, only the form's own fields are sent.
  static void PostHttpData(const std::string& url, const std::string& json_data);
  // It gets the answer, or the error's text.
  static void SetOnPostFinishEvent(Callback<void(const std::string&)> action);
};

}  // namespace qx
