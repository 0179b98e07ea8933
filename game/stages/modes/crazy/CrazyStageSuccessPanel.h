#pragma once
// The victory panel of one Crazy battle mode: on Success, when its mode is the one being
// played, it stops the run's clock and shows the row's coins, diamonds and cards. Continue
// counts them into the balances and, 2.5 s of real time later, credits them, books the win
// and returns to the home base. One showing collects once.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/CrazyBattleMode.h"
#include "game/ui/PanelBase.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class CrazyStageSuccessPanel : public PanelBase {
 public:
  static constexpr float kCreditDelay = 2.5f;  // real seconds from the click

  engine::Ref<engine::Text> mCoinText, mDiamondText, mCardText;
  int tempCoin = 0, tempDiamond = 0, tempCard = 0;
  engine::Ref<engine::SceneObject> homeBtnGo;
  CrazyBattleMode crazyBattleMode = CrazyBattleMode::Simulate;
  engine::Ref<engine::Text> ResCoinText, ResDiamondText, ResCardText;

  void OnGameStateChange(GameState state) override;
  void OnHomeClick();
  void ResFly();
  // True once continue was accepted in this showing.
  bool Collected() const { return collected_; }

  void Awake() override;
  void OnEnable() override;

  static void Fields(engine::FieldList<CrazyStageSuccessPanel>& f);

 private:
  void Credit();
  bool collected_ = false;
};

}  // namespace game
