#pragma once
// The Crazy run's title: the stage clock as minutes and seconds ("5:00"), shown a moment
// after the scene starts, followed while the clock runs and frozen at the time left on a win.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/framework/app/GameState.h"
#include "game/framework/core/Callback.h"

#include <string>

namespace engine {
class Text;
}

namespace game {

class CrazyStageTitlePanel : public engine::Component {
 public:
  engine::Ref<engine::Text> timeText;
  float currentTime = 0;  // seconds

  void UpdateTime(float t);
  // Shows the clock of the run the manager built.
  void InitByStageInfo();
  // Whole minutes (truncated), then the seconds part in two digits.
  static std::string Format(float seconds);

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnGameStateChange(GameState state);

  static void Fields(engine::FieldList<CrazyStageTitlePanel>& f);

 private:
  Callback<GameState> listener_;
};

}  // namespace game
