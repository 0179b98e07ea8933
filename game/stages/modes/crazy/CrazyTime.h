#pragma once
// The hub's Crazy widget: the next defence window with a ready or waiting look, or the broken
// city's repair countdown. It opens the start panel by itself once per window and day while a
// window is open unplayed, and whenever the city has no hit points left. Hidden until the
// mode is bought.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/GameConstant.h"
#include "game/data/types/GameStatus.h"

#include <cstdint>

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class CrazyStageMainPanel;
class RebuildPanel;

class CrazyTime : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> waitGo, readyGo, rebuildGo;
  engine::Ref<engine::Text> timeRangeText;    // the window, start "~" end
  engine::Ref<engine::Text> rebuildTimeLeft;  // "hh:mm:ss"
  bool needRefreshTime = false;
  GameStatus gameStatus = GameStatus::None;  // the mode's status on creation
  engine::Ref<CrazyStageMainPanel> crazyStageMainPanel;
  engine::Ref<RebuildPanel> rebuildPanel;
  engine::Ref<engine::Button> waitBtn, readyBtn, rebuildBtn;
  bool isUnlockingNow = false;  // bought while the hub is open: no panel opens by itself
  float tempTime = 0;           // seconds toward the next refresh

  void CheckStatus();
  void RefreshTime();
  void OnWaitClick();
  void OnReadyClick();
  void OnRebuildClick();
  void RefreshGameType(GameType type);
  void OnGameTypeUnlockEvent(GameType type);
  void CityStatusCheck();
  // Developer aid: buys the mode.
  void TestUnlock();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<CrazyTime>& f);

 private:
  // When the city broke, read when the countdown starts (so the refresh reads no store).
  int64_t brokenAt_ = 0;
};

}  // namespace game
