#pragma once
// The hub's Crazy start panel: picks the battle mode the city's state calls for (no hit points:
// the city's own defence; a window open without a result today: the outside defence for it;
// else a simulated fight), shows that mode's layout with the coming run's reward, and starts
// the run. Button handlers are bound in the scene.
//
//   panel->Show();   // by the Crazy widget, by itself or on a press
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/CrazyBattleMode.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class CrazyStageMainPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> readyGo;       // OutsideDefense layout
  engine::Ref<engine::SceneObject> waitGo;        // Simulate layout
  engine::Ref<engine::SceneObject> finalReadyGo;  // CityDefense layout
  // The play and advert-play buttons' layouts (where each is shown is scene layout).
  engine::Ref<engine::SceneObject> playLayoutGo, rewardPlayLayoutGo;
  CrazyBattleMode crazyBattleMode = CrazyBattleMode::Simulate;
  int timeRangeNo = -1;
  // The trusted date the chosen window is open on; the run books its result under it.
  std::string timeRangeDate;

  void Show();
  void Hide();
  void OnPlayClick();
  void OnRewardPlayClick();
  void OnWaitClick();
  void GiveUpCityDefense();
  void PlaySimulate();
  void PlayOutside();
  void PlayCityDefense();

  void Awake() override;

  static void Fields(engine::FieldList<CrazyStageMainPanel>& f);

 private:
  void Play();
  // The chosen level has a row (a run without one would build nothing).
  bool hasRow_ = false;
};

}  // namespace game
