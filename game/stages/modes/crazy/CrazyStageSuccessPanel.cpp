/*
 * Pays out a won Crazy run. The Success state activates the panel, and showing it copies the stage
 * row's rewards into the temp amounts, which every later step reads. An accepted click starts
 * tweens that only draw the transfer on screen. The balances themselves change in one step in
 * Credit, once its delayed call fires, and that same step leaves the scene.
 */
#include "game/stages/modes/crazy/CrazyStageSuccessPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"

#include <fmt/format.h>

namespace game {

static const bool kCrazyStageSuccessPanelReg = engine::RegisterComponent<CrazyStageSuccessPanel>("CrazyStageSuccessPanel");

void CrazyStageSuccessPanel::Fields(engine::FieldList<CrazyStageSuccessPanel>& f) {
  // The temp amounts need no entry here, since OnEnable fills them anew at each showing.
  f.Field("mCoinText", &CrazyStageSuccessPanel::mCoinText)
      .Field("mDiamondText", &CrazyStageSuccessPanel::mDiamondText)
      .Field("mCardText", &CrazyStageSuccessPanel::mCardText)
      .Field("homeBtnGo", &CrazyStageSuccessPanel::homeBtnGo)
      .Field("crazyBattleMode", &CrazyStageSuccessPanel::crazyBattleMode)
      .Field("ResCoinText", &CrazyStageSuccessPanel::ResCoinText)
      .Field("ResDiamondText", &CrazyStageSuccessPanel::ResDiamondText)
      .Field("ResCardText", &CrazyStageSuccessPanel::ResCardText);
}

void CrazyStageSuccessPanel::Awake() { RegisterMessage("OnHomeClick", [this](const engine::MessageArg&) { OnHomeClick(); }); }

void CrazyStageSuccessPanel::OnGameStateChange(GameState state) {
  if (state != GameState::Success) return;
  CrazyStageManager* m = CrazyStageManager::Instance();
  // Without a manager, or when another battle mode is being played, the panel stays as it is.
  if (!m || m->CrazyBattleMode != crazyBattleMode) return;
  m->EndSurvive();
  // Activation leads to OnEnable, which reads the stage row, so the manager must still hold that
  // row after EndSurvive.
  object().SetActive(true);
}

void CrazyStageSuccessPanel::OnEnable() {
  collected_ = false;
  CrazyStageManager* m = CrazyStageManager::Instance();
  // With no manager or no current row the rewards are 0: the panel shows "+0" and its button still
  // leads home.
  const CrazyStageTemplate* row = m && m->CurrentStageConfig ? &*m->CurrentStageConfig : nullptr;
  tempCoin = row ? row->coin : 0;
  tempDiamond = row ? row->diamond : 0;
  tempCard = row ? row->card : 0;
  if (engine::Text* t = mCoinText.Get()) t->SetText(fmt::format("+{0}", tempCoin));
  if (engine::Text* t = mDiamondText.Get()) t->SetText(fmt::format("+{0}", tempDiamond));
  if (engine::Text* t = mCardText.Get()) t->SetText(fmt::format("+{0}", tempCard));
  if (engine::SceneObject* b = homeBtnGo.Get()) b->SetActive(true);
  Sound2D::PlayEffect("Audio/victory_pop");
}

void CrazyStageSuccessPanel::OnHomeClick() {
  // The flag is tested first, so after one accepted click later ones stop here until OnEnable
  // clears it. A second pass would schedule a second Credit.
  if (collected_ || !QuindleUtils::CanClick("Continue", 10)) return;
  collected_ = true;
  if (engine::SceneObject* b = homeBtnGo.Get()) b->SetActive(false);
  ResFly();
}

void CrazyStageSuccessPanel::ResFly() {
  // Real time throughout: the run ends under a slowed or stopped clock.
  auto countDown = [this](engine::Ref<engine::Text> text, int amount) {
    if (!text) return;
    // Runs for 1 second. The callback holds a Ref and looks it up at each step, so a text
    // destroyed meanwhile is skipped.
    engine::Tween::Int(amount, 0, 1, [text](int v) {
      if (engine::Text* t = text.Get()) t->SetText(fmt::format("+{0}", v));
    }).SetClock(engine::TweenClock::Real).SetTarget(this);
  };
  countDown(mCoinText, tempCoin);
  countDown(mDiamondText, tempDiamond);
  countDown(mCardText, tempCard);
  auto countUp = [this](engine::Ref<engine::Text> text, ResType type, int amount) {
    if (!text) return;
    // Read before Credit adds the reward: a balance of 120 and a reward of 30 count from 120 to
    // 150. The tween waits out the 1 s countdown and takes 0.5 s, so it ends at 1.5 s, short of
    // the 2.5 s credit delay.
    const int balance = GameData::Instance().GetResourceByType(type);
    engine::Tween::Int(balance, balance + amount, 0.5f, [text](int v) {
      if (engine::Text* t = text.Get()) t->SetText(fmt::format("{0}", v));
    }).SetDelay(1).SetClock(engine::TweenClock::Real).SetTarget(this);
  };
  countUp(ResCoinText, ResType::Coin, tempCoin);
  countUp(ResDiamondText, ResType::Diamond, tempDiamond);
  countUp(ResCardText, ResType::Card, tempCard);
  engine::Tween::DelayedCall(kCreditDelay, [self = engine::Ref<CrazyStageSuccessPanel>(this)] {
    if (CrazyStageSuccessPanel* p = self.Get()) p->Credit();
  }).SetTarget(this);
}

// Pays the same temp amounts that were shown. The scene change comes last, after the rewards are
// added and the win is booked.
void CrazyStageSuccessPanel::Credit() {
  GameData& data = GameData::Instance();
  data.AddResourceByType(ResType::Coin, tempCoin);
  data.AddResourceByType(ResType::Diamond, tempDiamond);
  data.AddResourceByType(ResType::Card, tempCard);
  if (CrazyStageManager* m = CrazyStageManager::Instance()) m->StageFinish();
  data.CurrentGameType = GameType::None;
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene("Mainbase", "LoadingScene");
}

}  // namespace game
