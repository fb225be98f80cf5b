/*
 * Gives the unit tests a running frame, builders for units and ground, and a way to hear script
 * signals. Create() makes a unit without its model, Load() then waits for the model, and
 * Character() and Thing() do both. Listen() must come before the action under test and Heard()
 * after it, as both share one global list in the script kernel.
 */
#pragma once

#include "avatar/model_info.h"
#include "core/game_layer.h"
#include "core/log_subsystem.h"
#include "engine/lua/state.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "resources/resource_manager.h"
#include "resources/sync_catalog.h"
#include "script/lua_kernel.h"
#include "tests/support/engine_test.h"
#include "units/kinds/local_charactor.h"
#include "units/kinds/world_unit.h"
#include "units/sync/frame_clock.h"
#include "units/sync/sync_transforms_executor.h"
#include "units/unit_manager.h"
#include "units/visual/charactor_visual.h"
#include "units/visual/world_unit_visual.h"

namespace qx {

// The sample's figures and scripts, with the units' share of the game's frame running.
class UnitsTest : public EngineTest {
 protected:
  static constexpr const char* kSkeleton = "Figures/Character/Character";
  static constexpr const char* kBoar = "Figures/Boar/Boar";
  static constexpr const char* kLogs = "Items/Logs";

  struct UnitFrame : Component {
    void Update() override {
      // The clock ticks first, so the units work with the new frame number in the same frame.
      EventSyncFrameCounter::Instance().Tick();
      UnitManager::Instance().Update(20);
    }
    void LateUpdate() override {
      UnitManager::Instance().LateUpdate(20);
      // Comes after the units' late update, so that the transforms they set there are included.
      SyncTransformsExecutor::StartSyncTransforms();
    }
  };

  UnitsTest() {
    LogSubsystem::bPrintLogImmediate = true;
    SyncCatalog::s_Initialized = true;
    // Done in the constructor, so a fixture that overrides SetUp() has it too. Such a fixture can
    // find the object by this name and destroy it to run the units by other means.
    CreatePersistent<UnitFrame>("UnitFrame");
  }
  // The manager is a singleton, so without this its units would live on into the next test.
  ~UnitsTest() override { UnitManager::DestroyUnitManager(); }

  static UnitManager& Units() { return UnitManager::Instance(); }
  static std::string Part(std::string_view name) { return fmt::format("Figures/Character/Parts/{}", name); }

  static CreateUnitModelInfoCollection Model(const std::string& root) {
    CreateUnitModelInfoCollection models;
    models.Add(root, "", true);
    return models;
  }
  static CreateUnitModelInfoCollection CharacterModels(const std::string& root = kSkeleton) {
    CreateUnitModelInfoCollection models = Model(root);
    for (const char* part : {"Head", "UpperBody", "LowerBody", "Hands", "Feet"})
      models.Add(Part(part), "", false);
    return models;
  }

  // Its guid is its dig guid as text. Its loader is still paused.
  template <class T>
  static T& Create(uint64_t id, const CreateUnitModelInfoCollection& models,
                   const Vector3& position = kZero) {
    using enum UnitTypeDefine;
    // The match is on the exact class: any T other than the two characters, a base class included,
    // makes a WorldUnit.
    const auto type = std::same_as<T, LocalCharactor> ? LocalCharacter
                      : std::same_as<T, Charactor>    ? RemoteCharacter
                                                      : WorldUnit;
    if (type == LocalCharacter) Units().SetLocalPlayerGuid(std::to_string(id), id);
    UnitBase* unit = Units().CreateUnit(std::to_string(id), id, type, position, kZero, 0, &models);
    unit->InitStateMap();
    // Unchecked, so T must be a class that the object made for this type really has.
    return static_cast<T&>(*unit);
  }
  // Until everything that is queued on it has run.
  template <class T>
  static T& Load(T& unit) {
    // Shared with the deferred call, which may still run after a wait that gave up and left this
    // function.
    const auto done = std::make_shared<bool>();
    unit.StartLoadVisual();
    unit.Defer([done] { *done = true; });
    EXPECT_TRUE(StepUntil([&] { return *done; }));
    return unit;
  }
  template <class T = Charactor>
  static T& Character(uint64_t id, const Vector3& position = kZero) {
    return Load(Create<T>(id, CharacterModels(), position));
  }
  static WorldUnit& Thing(uint64_t id, const char* model, const Vector3& position = kZero) {
    return Load(Create<WorldUnit>(id, Model(model), position));
  }

  static SceneObject& Slab(const Vector3& center, const Vector3& size, int layer = GameLayer::LAYER_TREEAIN) {
    // The position is the centre: a height of 1 at y = -0.5 puts the top at 0.
    SceneObject& slab = SceneObject::Create("Slab");
    slab.SetLayer(layer);
    slab.SetPosition(center);
    slab.AddComponent<BoxCollider>().SetSize(size);
    return slab;
  }

  // In the game's own script kernel.
  static lua::Value Script(std::string_view code) {
    LuaKernel::InitKernel();
    return LuaKernel::GetMainState()->Run(code);
  }
  // Notes one argument of each call of a signal of Arena.UnitEventProxy. Heard() gives them, and forgets
  // them.
  static void Listen(std::string_view signal, int argument) {
    // The inner parentheses cut what select returns, the chosen argument and all after it, down to
    // the first. Doubled braces come out as single ones in the script.
    Script(
        fmt::format("heard = {{}} require('Arena.UnitEventProxy').{}:Connect(function(...) "
                    "table.insert(heard, tostring((select({}, ...)))) end)",
                    signal, argument));
  }
  static std::string Heard() {
    // The entries are joined by spaces, in the order of the calls; with no calls the text is
    // empty.
    return Script("local text = table.concat(heard, ' ') heard = {} return text").ToText();
  }
};

}  // namespace qx
