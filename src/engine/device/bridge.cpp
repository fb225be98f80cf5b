/*
 * Keeps a registry of classes by name, which Define fills and Find and Open read. Call runs a
 * method at once on the caller's thread, while Reply carries an answer back through the main
 * thread's queue.
 */
#include "engine/device/bridge.h"

#include "engine/base/thread_pool.h"
#include "engine/scene/scene.h"

namespace qx {
namespace {

// Never freed, so it outlasts the destruction of static objects at exit.
auto& classes = *new TextMap<BridgeClass>;

}  // namespace

BridgeClass* BridgeClass::Find(std::string_view name) { return FindValue(classes, name); }

BridgeClass& BridgeClass::Open(std::string_view name) {
  if (BridgeClass* found = Find(name)) return *found;
  throw Error("the platform has no class \"{}\"", name);
}

BridgeClass& BridgeClass::Define(std::string_view name) {
  BridgeClass& defined = classes[std::string(name)];
  defined.name_ = name;
  return defined;
}

BridgeClass& BridgeClass::Add(std::string_view method, Method body) {
  // A second body under the same name replaces the first.
  methods_[std::string(method)] = std::move(body);
  return *this;
}

Json BridgeClass::Call(std::string_view method, const Json::Array& arguments) const {
  const Method* body = FindValue(methods_, method);
  if (!body) throw Error("{} has no method {}", name_, method);
  return (*body)(arguments);
}

void BridgeClass::Reply(std::string object, std::string method, std::string argument) {
  // Captures copies, since the message is sent after Reply's own arguments are gone.
  MainThread::Post([=] { Scenes::SendMessage(object, method, argument); });
}

}  // namespace qx
