#pragma once
// The main stage's victory panel: on Success it shows the stage's coins and diamonds; claim
// (home) or next (the next stage) flies the icons into the counters and, 2.5 s of real time
// later, credits the reward, finishes the stage and leaves. One showing books once: the first
// accepted press decides, later presses of either button do nothing.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/ui/PanelBase.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class SuccessPanel : public PanelBase {
 public:
  static constexpr std::string_view kMoneyFly = "UI/Prefabs/Success/moneyFly";
  static constexpr std::string_view kDiamondFly = "UI/Prefabs/Success/diamondFly";
  static constexpr float kCreditDelay = 2.5f;  // real seconds

  engine::Ref<engine::Text> mTimeText;
  engine::Ref<engine::Text> mCoinText;
  engine::Ref<engine::Text> mDiamondText;
  int tempCoin = 0;
  int tempDiamond = 0;
  engine::Ref<engine::SceneObject> claimBtnGo;
  engine::Ref<engine::SceneObject> nextBtnGo;
  bool isDouble = false;
  bool isGoHome = true;
  engine::Ref<engine::Transform> moneyIcoTrans;
  engine::Ref<engine::Transform> diamondIconTrans;
  engine::Ref<engine::Transform> resMoneyTrans;
  engine::Ref<engine::Transform> resDiamondTrans;
  engine::Ref<engine::Text> ResCoinText;
  engine::Ref<engine::Text> ResDiamondText;

  void OnGameStateChange(GameState state) override;
  void OnClaimClick();
  void OnNextClick();

  void Awake() override;
  void OnEnable() override;

  static void Fields(engine::FieldList<SuccessPanel>& f);

 private:
  void ResFly();
  void Fly(engine::SceneObject* go, const engine::Vec3& toPos);
  void Credit();
  bool booked_ = false;
};

}  // namespace game
