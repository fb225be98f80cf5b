/*
 * Makes the network classes callable from Lua under fixed names. RegisterNet is the one entry
 * point and runs the two helpers before its own bindings. The quoted names are what scripts use,
 * so changing one breaks its callers without any error from the C++ compiler.
 */
#include "engine/lua/binder.h"
#include "engine/scene/scene_object.h"
#include "net/connect_info.h"
#include "net/server_time.h"
#include "net/waiting_manager.h"
#include "net/web/http_client_proxy.h"
#include "script/lua_loader.h"

namespace qx {
namespace {

// Scripts build an endpoint from its address, port and protocol type. Sort is no argument, as the
// constructor draws it at random.
void BindEndpoints() {
  lua::Class<ConnectInfo>("ConnectInfo")
      .New<std::string, int, uint32_t>()
      .Field("IP", &ConnectInfo::IP)
      .Field("Port", &ConnectInfo::Port)
      .Field("Sort", &ConnectInfo::Sort)
      .Field("ProtoType", &ConnectInfo::ProtoType)
      .Method("ToString", &ConnectInfo::ToString);

  using Endpoints = ConnectInfoCollection;
  // Current, MoveNext and Reset walk the list with a cursor held in the collection itself, so two
  // loops over one collection disturb each other. The cursor starts before the first entry, so
  // MoveNext has to come before Current.
  lua::Class<Endpoints>("ConnectInfoCollection")
      .New<>()
      .Method("Add", &Endpoints::Add)
      .Method("AddInfo", &Endpoints::AddInfo)
      .Method("Remove", &Endpoints::Remove)
      .Method("RemoveAt", &Endpoints::RemoveAt)
      .Method("get_Item", &Endpoints::Get)
      .Method("set_Item", &Endpoints::Set)
      .Property("Count", &Endpoints::Count)
      .Field("Reconnect", &Endpoints::Reconnect)
      .Property("Current", &Endpoints::Current)
      .Method("MoveNext", &Endpoints::MoveNext)
      .Method("Reset", &Endpoints::Reset)
      .Method("ToString", &Endpoints::ToString);
}

void BindWaiting() {
  using Model = WaitingConditionModel;
  // Both constructors take five arguments, and only the fourth tells them apart: a text in the
  // first, a number of seconds or the like in the second.
  lua::Class<Model>("WaitingConditionModel")
      .New([](uint32_t type, uint32_t cmd, float start_time, std::string text, std::string button) {
        // The values go in by position, so the button's text comes before the waiting text, the
        // reverse of the order in which scripts pass them. The timeout is 0 in this form.
        return Model{type, cmd, start_time, 0, std::move(button), std::move(text)};
      })
      .New([](uint32_t type, uint32_t cmd, float start_time, float time_out, std::string text) {
        // The two empty values hold the places of the button and waiting texts, so that the text
        // lands in the timeout message.
        return Model{type, cmd, start_time, time_out, {}, {}, std::move(text)};
      })
      .Field("CmdType", &Model::CmdType)
      .Field("Cmd", &Model::Cmd)
      .Field("StartTime", &Model::StartTime)
      .Field("TimeoutTime", &Model::TimeoutTime)
      .Field("ShowBtnMsg", &Model::ShowBtnMsg)
      .Field("ShowWaitingMsg", &Model::ShowWaitingMsg)
      .Field("TimeoutMsg", &Model::TimeoutMsg);

  // A reply's type is taken wide, so that scripts may write a status record's as -1.
  lua::Module("WaitingManager")
      .Static("EnableHostNetworkTrigger", WaitingManager::EnableHostNetworkTrigger)
      .Static("IsHostNetworkTriggerEnabled", WaitingManager::IsHostNetworkTriggerEnabled)
      .Static("AddShowWaitingConditionWithContent", WaitingManager::AddShowWaitingConditionWithContent)
      .Static("AddShowWaitingConditionWithTimeOut", WaitingManager::AddShowWaitingConditionWithTimeOut)
      .Static("AddHideLoadingCondition",
              [](int64_t type, uint32_t cmd, uint64_t key) {
                // A type of -1 is still -1 in an int64_t, where a uint32_t would hold 4294967295.
                WaitingManager::AddHideLoadingCondition(type, cmd, key);
              })
      .Static("AddResetLoadingCondition",
              [](int64_t type, uint32_t cmd) { WaitingManager::AddResetLoadingCondition(type, cmd); })
      .Static("ShowLoadingUI", [](uint32_t type, uint32_t cmd) { WaitingManager::ShowLoadingUI(type, cmd); })
      .Static("ShowLoadingUI", [](const Model& model) { WaitingManager::ShowLoadingUI(model); })
      .Static("HideLoadingUI", [](int64_t type, uint32_t cmd) { WaitingManager::HideLoadingUI(type, cmd); })
      .Static("HideLoadingUI", [] { WaitingManager::HideLoadingUI(); })
      .Static("Reset", WaitingManager::Reset)
      .Static("Clear", WaitingManager::Clear)
      .Static("Update", WaitingManager::Update);
}

}  // namespace

void RegisterNet() {
  BindEndpoints();
  BindWaiting();

  lua::Class<ServerTimeManager, Component>("ServerTimeManager")
      .Singleton()
      .Method("SetServerTime", &ServerTimeManager::SetServerTime)
      .Method("GetServerTime", &ServerTimeManager::GetServerTime);

  // The schema for the scripts' own codec lies among the scripts.
  lua::Module("ProtoBuffDescriber").Static("GetDescribe", [](std::string_view path) {
    // The loader is looked up on each call, not once at registration.
    return LuaFileLoader::Current().ReadFile(path);
  });

  lua::Module("HttpClientProxy")
      .Static("InitSelectImageProxy", HttpClientProxy::InitSelectImageProxy)
      .Static("PostHttpData", HttpClientProxy::PostHttpData)
      .Static("SetOnPostFinishEvent", HttpClientProxy::SetOnPostFinishEvent);
}

}  // namespace qx
