/*
 * Loads one persistent root object for the interface and keeps it in a static handle. A component
 * copies that handle when it is created, looks up the camera below it and passes both to the
 * script proxy. It takes the handle as it stands, so the scripts get a null root if InitUIRoot has
 * not stored one by then.
 */
#include "ui/ui_root_manager.h"

#include "core/debug/remote_debug_server.h"
#include "engine/graphics/camera.h"
#include "engine/reflection/declare.h"
#include "engine/scene/scene_object.h"
#include "resources/resource_manager.h"
#include "script/proxies/ui_proxies.h"

namespace qx {

QX_TYPE(UIInitializer, Component) {}

void UIRootManager::InitUIRoot() {
  // Out of the way of the world.
  constexpr float kHeight = -100;
  if (UIRootObj) return;
  UIRootObj = ResourceManager::LoadResourceSyncInstance("GUI/Template/UIRoot",
                                                        AutoInstanceClearType::ApplicationQuit);
  if (!UIRootObj) return;

  UIRootObj->MakePersistent();
  UIRootObj->SetName("UIRoot");
  RemoteDebugServerFactory::AddPersistentObject(UIRootObj);
  // Adds -100 along the up axis to the flattened position.
  UIRootObj->SetPosition(Flattened(UIRootObj->Position()) + kUp * kHeight);
}

void UIInitializer::OnCreate() {
  UIRoot = UIRootManager::GetUIRoot();
  // Without a root or a child named "Camera", UICamera stays null and the proxy is still called.
  if (const Handle<SceneObject> child = UIRoot ? UIRoot->Find("Camera") : nullptr)
    UICamera = child->GetComponent<Camera>();
  if (const auto proxy = LuaKernel::GetProxy<UIInitializerProxy>())
    proxy->InitializerAwake(AnyRef::To(UIRoot.Get()), AnyRef::To(UICamera.Get()));
}

void UIInitializer::OnStart() {
  if (const auto proxy = LuaKernel::GetProxy<UIInitializerProxy>())
    proxy->InitializerStart(AnyRef::To(UIRoot.Get()), AnyRef::To(UICamera.Get()));
}

}  // namespace qx
