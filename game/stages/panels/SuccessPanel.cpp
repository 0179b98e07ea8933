/*
 * Shows a won run's time and rewards, then pays them out once. OnEnable fixes the amounts, and
 * either button books the payout, notes where to go next and starts ResFly. The flying icons and
 * running numbers there are display only; a delayed call reaches Credit, which changes the
 * balances, finishes the stage and leaves the scene. The panel therefore has to live until that
 * call.
 */
#include "game/stages/panels/SuccessPanel.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/StageTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/MainStageManager.h"

#include <fmt/format.h>

namespace game {

static const bool kSuccessPanelReg = engine::RegisterComponent<SuccessPanel>("SuccessPanel");

void SuccessPanel::Fields(engine::FieldList<SuccessPanel>& f) {
  f.Field("mTimeText", &SuccessPanel::mTimeText)
      .Field("mCoinText", &SuccessPanel::mCoinText)
      .Field("mDiamondText", &SuccessPanel::mDiamondText)
      .Field("claimBtnGo", &SuccessPanel::claimBtnGo)
      .Field("nextBtnGo", &SuccessPanel::nextBtnGo)
      .Field("moneyIcoTrans", &SuccessPanel::moneyIcoTrans)
      .Field("diamondIconTrans", &SuccessPanel::diamondIconTrans)
      .Field("resMoneyTrans", &SuccessPanel::resMoneyTrans)
      .Field("resDiamondTrans", &SuccessPanel::resDiamondTrans)
      .Field("ResCoinText", &SuccessPanel::ResCoinText)
      .Field("ResDiamondText", &SuccessPanel::ResDiamondText);
}

void SuccessPanel::Awake() {
  RegisterMessage("OnClaimClick", [this](const engine::MessageArg&) { OnClaimClick(); });
  RegisterMessage("OnNextClick", [this](const engine::MessageArg&) { OnNextClick(); });
}

void SuccessPanel::OnGameStateChange(GameState state) {
  if (state == GameState::Success) object().SetActive(true);
}

void SuccessPanel::OnEnable() {
  // Opens the panel for one payout; from the first accepted press both buttons are refused until
  // the next opening.
  booked_ = false;
  isDouble = false;
  isGoHome = true;
  MainStageManager* m = MainStageManager::Instance();
  // The run's own time since the stage was built.
  const int seconds = m ? static_cast<int>(m->stageTime) : 0;
  // 125 s is shown as 02:05. Minutes are not split into hours, so 3665 s reads 61:05.
  if (engine::Text* t = mTimeText.Get()) t->SetText(fmt::format("{:02d}:{:02d}", seconds / 60, seconds % 60));
  const StageTemplate* row = m ? m->CurrentStageConfig : nullptr;
  // The amounts are kept in members so that the texts, the running numbers and the credit all use
  // the same values. Without a stage row they are 0.
  tempCoin = row ? row->coin : 0;
  tempDiamond = row ? row->diamond : 0;
  if (engine::Text* t = mCoinText.Get()) t->SetText(fmt::format("+{0}", tempCoin));
  if (engine::Text* t = mDiamondText.Get()) t->SetText(fmt::format("+{0}", tempDiamond));
  Sound2D::PlayEffect("Audio/victory_pop");
  if (engine::SceneObject* b = claimBtnGo.Get()) b->SetActive(true);
  if (engine::SceneObject* b = nextBtnGo.Get()) b->SetActive(true);
}

void SuccessPanel::OnClaimClick() {
  if (booked_ || !QuindleUtils::CanClick("SuccessClaim", 2)) return;
  booked_ = true;
  isDouble = true;
  isGoHome = true;
  ResFly();
}

void SuccessPanel::OnNextClick() {
  // The two buttons use different click keys, so booked_ is what stops one from paying after the
  // other. Leaving isDouble alone keeps the false set in OnEnable.
  if (booked_ || !QuindleUtils::CanClick("Continue", 10)) return;
  booked_ = true;
  isGoHome = false;
  ResFly();
}

void SuccessPanel::ResFly() {
  if (engine::SceneObject* b = claimBtnGo.Get()) b->SetActive(false);
  if (engine::SceneObject* b = nextBtnGo.Get()) b->SetActive(false);
  engine::Random& r = world().random();
  // The number of icons is random and says nothing about the reward; even a reward of 0 sends some
  // flying.
  const int coins = r.Range(5, 20), diamonds = r.Range(2, 10);
  Sound2D::PlayEffect("Audio/order");
  // A missing start or target drops the icons only, and the payout below still runs.
  if (engine::Transform* from = moneyIcoTrans.Get(); from && resMoneyTrans)
    for (int i = 0; i < coins; ++i) Fly(QuindleUtils::InstantiatePrefab(kMoneyFly, from), resMoneyTrans->position());
  if (engine::Transform* from = diamondIconTrans.Get(); from && resDiamondTrans)
    for (int i = 0; i < diamonds; ++i) Fly(QuindleUtils::InstantiatePrefab(kDiamondFly, from), resDiamondTrans->position());

  auto countDown = [this](engine::Ref<engine::Text> text, int amount) {
    if (!text) return;
    // The callback outlives this function, so it holds the text by a copied handle and looks it up
    // at each step.
    engine::Tween::Int(amount, 0, 1, [text](int v) {
      if (engine::Text* t = text.Get()) t->SetText(fmt::format("+{0}", v));
    }).SetTarget(this);
  };
  countDown(mCoinText, tempCoin);
  countDown(mDiamondText, tempDiamond);
  auto countUp = [this](engine::Ref<engine::Text> text, GameConstant::ResType type, int amount) {
    if (!text) return;
    // Read before Credit runs, so the count ends at the later balance: 100 with a reward of 30
    // runs to 130 while the stored value is still 100.
    const int balance = GameData::Instance().GetResourceByType(type);
    engine::Tween::Int(balance, balance + amount, 0.5f, [text](int v) {
      if (engine::Text* t = text.Get()) t->SetText(fmt::format("{0}", v));
    }).SetDelay(1).SetTarget(this);
  };
  countUp(ResCoinText, GameConstant::ResType::Coin, tempCoin);
  countUp(ResDiamondText, GameConstant::ResType::Diamond, tempDiamond);

  // Real time: a paused game still pays out; the call dies with the panel.
  engine::Tween::DelayedCall(kCreditDelay, [self = engine::Ref<SuccessPanel>(this)] {
    if (SuccessPanel* p = self.Get()) p->Credit();
  }).SetTarget(this);
}

void SuccessPanel::Fly(engine::SceneObject* go, const engine::Vec3& toPos) {
  // Takes the result of InstantiatePrefab directly, so a prefab that could not be created is
  // passed over here.
  if (!go) return;
  engine::Random& r = world().random();
  const engine::Vec3 from = go->transform().position();
  // The path bends through a shifted midpoint so that the icons spread out. From (0, 0) to (800,
  // 600) the middle is (400, 300), and the shift puts x between 0 and 800 and y between -100 and
  // 700.
  engine::Vec3 mid = (from + toPos) * 0.5f;
  mid.x += r.Range(-400.f, 400.f);
  mid.y += r.Range(-400.f, 400.f);
  // Each icon takes its own 1 to 2 s and is destroyed on arrival; the payout does not wait for it.
  engine::Tween::Path(&go->transform(), {from, mid, toPos}, r.Range(1.f, 2.f)).OnComplete([g = engine::Ref<engine::SceneObject>(go)] {
    if (engine::SceneObject* o = g.Get()) o->world().Destroy(o);
  });
}

// Rewards and the finished stage are booked before the scene change, which comes last because it
// takes this panel's scene away. The amounts are those fixed in OnEnable.
void SuccessPanel::Credit() {
  GameData::Instance().AddResourceByType(GameConstant::ResType::Coin, tempCoin);
  GameData::Instance().AddResourceByType(GameConstant::ResType::Diamond, tempDiamond);
  if (MainStageManager* m = MainStageManager::Instance()) m->StageFinish(isDouble);
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  // Claiming goes home through the loading scene, while the next button loads the main stage scene
  // directly.
  if (isGoHome) LoadingScene::GotoScene("Mainbase", "LoadingScene");
  else world().scenes().LoadScene("MainStage");
}

}  // namespace game
