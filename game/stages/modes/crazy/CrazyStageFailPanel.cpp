/*
 * Turns a lost run into a display of its pay and a single booked loss, whichever button is
 * pressed. The Fail state switches the object on, OnEnable fills the texts from the row the Crazy
 * manager still keeps, and both buttons go through Leave before a scene is loaded. The battle mode
 * and the row live in the manager, so they are still there to read when retry chooses its scene.
 */
#include "game/stages/modes/crazy/CrazyStageFailPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"

#include <fmt/format.h>
#include <string>

namespace game {

static const bool kCrazyStageFailPanelReg = engine::RegisterComponent<CrazyStageFailPanel>("CrazyStageFailPanel");

void CrazyStageFailPanel::Fields(engine::FieldList<CrazyStageFailPanel>& f) {
  f.Field("mCoinText", &CrazyStageFailPanel::mCoinText)
      .Field("mDiamondText", &CrazyStageFailPanel::mDiamondText)
      .Field("mCardText", &CrazyStageFailPanel::mCardText)
      .Field("quitBtnGo", &CrazyStageFailPanel::quitBtnGo)
      .Field("retryBtnGo", &CrazyStageFailPanel::retryBtnGo)
      .Field("crazyBattleMode", &CrazyStageFailPanel::crazyBattleMode);
}

void CrazyStageFailPanel::Awake() {
  RegisterMessage("OnQuitClick", [this](const engine::MessageArg&) { OnQuitClick(); });
  RegisterMessage("OnRetryClick", [this](const engine::MessageArg&) { OnRetryClick(); });
}

void CrazyStageFailPanel::OnGameStateChange(GameState state) {
  if (state != GameState::Fail) return;
  CrazyStageManager* m = CrazyStageManager::Instance();
  // On a mismatch between the run's mode and this panel's own field, the panel stays shut and
  // leaves the clock alone.
  if (!m || m->CrazyBattleMode != crazyBattleMode) return;
  m->EndSurvive();
  object().SetActive(true);
}

// Clearing left_ makes the buttons count again for this showing. The amounts are for display, fall
// back to 0 when no row is kept, and are not credited here.
void CrazyStageFailPanel::OnEnable() {
  left_ = false;
  CrazyStageManager* m = CrazyStageManager::Instance();
  const CrazyStageTemplate* row = m && m->CurrentStageConfig ? &*m->CurrentStageConfig : nullptr;
  tempCoin = row ? row->coin : 0;
  tempDiamond = row ? row->diamond : 0;
  tempCard = row ? row->card : 0;
  if (engine::Text* t = mCoinText.Get()) t->SetText(fmt::format("{0}", tempCoin));
  if (engine::Text* t = mDiamondText.Get()) t->SetText(fmt::format("{0}", tempDiamond));
  if (engine::Text* t = mCardText.Get()) t->SetText(fmt::format("{0}", tempCard));
  if (engine::SceneObject* b = quitBtnGo.Get()) b->SetActive(true);
  if (engine::SceneObject* b = retryBtnGo.Get()) b->SetActive(true);
}

bool CrazyStageFailPanel::Leave() {
  // left_ is tested first, so once the panel has been left CanClick is not asked again.
  if (left_ || !QuindleUtils::CanClick("Continue", 10)) return false;
  left_ = true;
  if (engine::SceneObject* b = quitBtnGo.Get()) b->SetActive(false);
  if (engine::SceneObject* b = retryBtnGo.Get()) b->SetActive(false);
  if (CrazyStageManager* m = CrazyStageManager::Instance()) m->StageFail(false);
  GameData::Instance().CurrentGameType = GameType::None;
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  return true;
}

void CrazyStageFailPanel::OnQuitClick() {
  if (Leave()) LoadingScene::GotoScene("Mainbase", "LoadingScene");
}

// A loss raises no level counter, so the level number for the kept mode is the same on the retry.
void CrazyStageFailPanel::OnRetryClick() {
  if (!Leave()) return;
  // The scene of the kept battle mode: only its panels open there, so the retried run can end.
  CrazyStageManager* m = CrazyStageManager::Instance();
  LoadingScene::GotoScene(std::string(CrazyStageManager::SceneOf(m ? m->CrazyBattleMode : crazyBattleMode)), "LoadingScene");
}

}  // namespace game
