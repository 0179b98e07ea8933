#pragma once
// The defeat panel of one Crazy battle mode: on Fail, when its mode is the one being played,
// it stops the run's clock and shows what the run would have paid. Quit and retry both book
// the loss first; quit returns to the home base, retry plays the same battle mode again.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/CrazyBattleMode.h"
#include "game/ui/PanelBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class CrazyStageFailPanel : public PanelBase {
 public:
  engine::Ref<engine::Text> mCoinText, mDiamondText, mCardText;
  int tempCoin = 0, tempDiamond = 0, tempCard = 0;
  engine::Ref<engine::SceneObject> quitBtnGo, retryBtnGo;
  CrazyBattleMode crazyBattleMode = CrazyBattleMode::Simulate;

  void OnGameStateChange(GameState state) override;
  void OnQuitClick();
  void OnRetryClick();

  void Awake() override;
  void OnEnable() override;

  static void Fields(engine::FieldList<CrazyStageFailPanel>& f);

 private:
  // The shared start of both buttons; false when the press does not count.
  bool Leave();
  bool left_ = false;
};

}  // namespace game
