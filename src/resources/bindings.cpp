/*
 * Makes the resource enumerations, ordinal executors and loaders known to Lua. RegisterResources
 * is the way in, and it binds the executors before the loaders, which name OrdinalExecutor as
 * their base. Most bound methods go straight to the C++ member; small lambdas step in where a
 * script may leave out an argument or where its handler must be wrapped by WithContexts.
 */
#include "core/log_subsystem.h"
#include "engine/lua/binder.h"
#include "resources/ordinal_resource_loader.h"
#include "resources/resource_manager.h"

namespace qx {
namespace {

using Contexts = std::optional<lua::Value>;
using ScriptHandler = Callback<void(std::string, AnyRef, lua::Value)>;

// A script gets its contexts back as it gave them.
LoadResourceCompleteEventHandler WithContexts(ScriptHandler handler, Contexts contexts) {
  // An absent handler stays null instead of becoming a wrapper that looks like a real one to the
  // loader.
  if (!handler) return nullptr;
  return [handler, contexts](const std::string& path, const AnyRef& object) {
    // The handler is tested again because the load may end after the script's state has closed. A
    // scene object that arrives then has no one to take it, so it is handed back to the
    // ResourceManager. Contexts that were left out reach the script as a default lua::Value.
    if (handler) return handler(path, object, contexts.value_or(lua::Value()));
    // Its state has been closed.
    if (object.As<SceneObject>()) ResourceManager::CollectResourceInstance(object);
  };
}

// Pairs two Lua arrays by position into one map; a key that occurs twice keeps its later target.
void SetResourceLanguagePathDic(const lua::Value& keys, const lua::Value& targets) {
  TextMap<std::string> remap;
  // Lua arrays count from 1, hence the start and the inclusive end.
  for (int i = 1; i <= keys.Length(); ++i) {
    if (i <= targets.Length()) {
      remap[keys.Get(i).ToText()] = targets.Get(i).ToText();
    } else {
      // Logged once for each key without a target. Three keys and two targets give two entries and
      // one error, and the shorter map is still put in force. Surplus targets pass unnoticed, as
      // the loop runs over the keys.
      LogSubsystem::LogError("LanguagePath key 和 target 长度不一致");
    }
  }
  ResourceManager::SetResourceLanguagePathDic(std::move(remap));
}

void BindEnumerations() {
  using enum ResourceLoadPriority;
  // The quoted names are what scripts write, so renaming one breaks the scripts that use it, even
  // if the C++ name stays.
  lua::Enum<ResourceLoadPriority>("ResourceLoadPriority", {{"Priority_Auto", Priority_Auto},
                                                           {"Priority_Low", Priority_Low},
                                                           {"Priority_BelowNormal", Priority_BelowNormal},
                                                           {"Priority_Normal", Priority_Normal},
                                                           {"Priority_High", Priority_High}});
  using enum AutoInstanceClearType;
  lua::Enum<AutoInstanceClearType>("AutoInstanceClearType",
                                   {{"StartSwitchScene", StartSwitchScene},
                                    {"StartCollectionUnloadUnusedAssets", StartCollectionUnloadUnusedAssets},
                                    {"ApplicationQuit", ApplicationQuit}});
}

void BindExecutor() {
  using Executor = OrdinalExecutor;
  using General = GeneralOrdinalExecutorAction;
  using Top = std::optional<bool>;
  // Comes before GeneralOrdinalExecutorAction, which names it as its base and takes over its
  // methods.
  lua::Class<OrdinalExecutorAction>("OrdinalExecutorAction")
      .Method("Complete", &OrdinalExecutorAction::Complete)
      .Method("SetTimeoutDuration", &OrdinalExecutorAction::SetTimeoutDuration);
  lua::Class<General, OrdinalExecutorAction>("GeneralOrdinalExecutorAction")
      .New<General::OnExecuteEventHandler>()
      .Method("ActionComplete", &General::ActionComplete);
  // The flag `top` is optional for scripts. An empty optional is not equal to true, so leaving the
  // flag out means false; testing the optional by itself would instead take a given false for
  // true.
  lua::Class<Executor>("OrdinalExecutor")
      .New<>()
      .Property("IsEnabled", &Executor::IsEnabled)
      .Method("UpdateEnabled", &Executor::UpdateEnabled)
      .Method("NewAction", &Executor::NewAction)
      .Method("NewActions", &Executor::NewActions)
      .Method("NewHighPriorityAction", &Executor::NewHighPriorityAction)
      .Method("NewEmptyAction",
              [](Executor& self, Callback<void()> call, Top top) { self.NewEmptyAction(call, top == true); })
      .Method("NewEmptyHighPriorityAction", [](Executor& self, Callback<void()> call, Top top) {
        self.NewEmptyHighPriorityAction(call, top == true);
      });
}

void BindLoaders() {
  using Loader = OrdinalResourceLoader;
  using Immediate = std::optional<bool>;
  // Kept in a variable because two script names lead to it, LoadResourceHighPriority and
  // LoadResourceyHighPriority. Scripts may use either, so both must stay bound.
  const auto load_first = [](Loader& self, const TypeInfo& type, std::string path, ScriptHandler handler,
                             Contexts contexts) {
    self.LoadResourceHighPriority(type, {std::move(path)}, WithContexts(handler, contexts));
  };
  lua::Class<Loader, OrdinalExecutor>("OrdinalResourceLoader")
      .New<>()
      .Method(
          "LoadResource",
          [](Loader& self, const TypeInfo& type, std::string path, ScriptHandler handler, Contexts contexts) {
            self.LoadResource(type, {std::move(path)}, WithContexts(handler, contexts));
          })
      .Method("LoadResourceHighPriority", load_first)
      .Method("LoadResourceyHighPriority", load_first)
      .Method("CollectInstanceResource",
              [](Loader& self, AnyRef object) { self.CollectInstanceResource(object); })
      .Method("DestroyAutoInstanceResource",
              [](Loader& self, AnyRef object, Immediate now) {
                // As with `top`, a flag that is left out counts as false, so the destruction is
                // immediate just when a script passes true.
                self.DestroyAutoInstanceResource(object, now == true);
              })
      .Method("DestroyResource",
              [](Loader& self, AnyRef object, Immediate now) { self.DestroyResource(object, now == true); });
  // Its load method takes no type, unlike those of OrdinalResourceLoader, but wraps the handler
  // and its contexts in the same way.
  lua::Class<OrdinalSceneObjectLoader, OrdinalExecutor>("OrdinalSceneObjectLoader")
      .New<>()
      .Method("LoadSceneObject",
              [](OrdinalSceneObjectLoader& self, std::string path, ScriptHandler handler, Contexts contexts) {
                self.LoadSceneObject(std::move(path), WithContexts(handler, contexts));
              });
  // A module with a static function, so scripts call it without making an object first.
  lua::Module("ResourceLanguageManager").Static("SetResourceLanguagePathDic", &SetResourceLanguagePathDic);
}

}  // namespace

void RegisterHotUpdate();

void RegisterResources() {
  BindEnumerations();
  BindExecutor();
  BindLoaders();
  RegisterHotUpdate();
}

}  // namespace qx
