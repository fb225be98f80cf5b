/*
 * Writes the measured frame rate to the HUD on every update and, in debug mode, the local player's
 * position every few seconds. The rate comes from GameManager's once-a-second count, and the
 * position from the player's visual.
 */
#include "core/game_manager.h"
#include "engine/base/numbers.h"
#include "engine/base/time.h"
#include "engine/canvas/ui_text.h"
#include "engine/reflection/declare.h"
#include "units/kinds/local_charactor.h"
#include "units/unit_manager.h"
#include "units/visual/unit_visual_base.h"

namespace qx {
namespace {

constexpr float kPositionSeconds = 2.5f;

std::optional<Vector3> LocalPlayerServerPosition() {
  const UnitBase* player = UnitManager::GetLocalPlayerByStatic();
  if (!player || !player->GetUnitVisual()) return std::nullopt;
  return player->GetUnitVisual()->GetVisualPos(false);
}

// The HUD's frame rate and, with the debug switch on, the player's position.
struct UpdateStats : Component {
  static const std::string& GetFps(int fps) {
    // One text is kept for each distinct rate, so a repeated rate formats nothing. Before the
    // first measurement the rate is -1 and the text reads "FPS:-1".
    static std::unordered_map<int, std::string> cachedFps;
    std::string& text = cachedFps[fps];
    if (text.empty()) text = fmt::format("FPS:{}", fps);
    return text;
  }

  void OnEnable() override {
    // The switch is copied here, so a change made while the component is enabled shows only after
    // it is enabled again.
    if (const auto manager = GameManager::Manager()) IsOpenDebug = manager->IsOpenDebug;
  }

  void Update() override {
    if (const auto manager = GameManager::Manager(); manager && m_FPS)
      m_FPS->text = GetFps(manager->GetCurrentGameFPS());
    // The countdown starts full, so the first position appears after 2.5 seconds. If there is no
    // player then, the old text stays until a later round.
    UpdateTime -= Time::Delta();
    if (UpdateTime > 0) return;
    UpdateTime = kPositionSeconds;
    if (!IsOpenDebug || !m_ServerPos) return;
    if (const auto at = LocalPlayerServerPosition()) {
      m_ServerPos->text =
          fmt::format(" {}, {}, {}", TruncateToInt(at->x), TruncateToInt(at->y), TruncateToInt(at->z));
    }
  }

  Handle<UiText> m_FPS, m_ServerPos;
  bool IsOpenDebug = false;
  float UpdateTime = kPositionSeconds;
};

}  // namespace

QX_TYPE(UpdateStats, Component) {
  type.Field("m_FPS", &UpdateStats::m_FPS).Field("m_ServerPos", &UpdateStats::m_ServerPos);
}

}  // namespace qx
