#pragma once

#include <memory>

#include "engine/base/callback.h"
#include "engine/base/json.h"
#include "engine/base/ordered_map.h"

namespace qx {

// A class on the phone's side, reached by name. Arguments and results are texts, integers and booleans. A
// class that is used through its one instance is the same thing here.
class BridgeClass {
 public:
  using Method = Callback<Json(const Json::Array& arguments)>;

  // Null if the platform has no such class.
  static BridgeClass* Find(std::string_view name);
  // Throws instead.
  static BridgeClass& Open(std::string_view name);
  // For the platform's side. Defining a class again adds to it.
  static BridgeClass& Define(std::string_view name);
  BridgeClass& Add(std::string_view method, Method body);

  // Throws if there is no such method.
  Json Call(std::string_view method, const Json::Array& arguments = {}) const;

  // How the platform's side answers, from any thread: a message to a named scene object, in the next frame.
  static void Reply(std::string object, std::string method, std::string argument);

 private:
  std::string name_;
  TextMap<Method> methods_;
};

// A bridge class that may be out of reach. Then its calls are skipped, and their results are empty.
class BridgeObject {
 public:
  BridgeObject(const BridgeClass* target = nullptr) : target_(target) {}
  BridgeObject(const BridgeClass& target) : target_(&target) {}

  Json Call(std::string_view method, const Json::Array& arguments = {}) const {
    return target_ ? target_->Call(method, arguments) : Json();
  }
  std::string CallForText(std::string_view method) const { return target_ ? Call(method).AsString() : ""; }
  int CallForInt(std::string_view method) const { return target_ ? Call(method).AsInt() : 0; }

 private:
  const BridgeClass* target_;
};

}  // namespace qx
