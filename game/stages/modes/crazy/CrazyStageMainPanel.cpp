/*
 * Chooses which Crazy run the hub offers and hands that choice to the manager before the scene
 * changes. Show settles the mode, the window with its date and whether a table row exists; the
 * play buttons later act on those stored values without working them out again. Both buttons end
 * in Play, which passes the mode on through StartRun. Giving up the city's defence starts no run
 * and books the loss directly in the save data.
 */
#include "game/stages/modes/crazy/CrazyStageMainPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/CrazyStageOutTemplate.h"
#include "game/data/tables/CrazyStageSimulateTemplate.h"
#include "game/data/tables/CrazyStageTemplate.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/modes/crazy/CrazySchedule.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"

namespace game {

static const bool kCrazyStageMainPanelReg = engine::RegisterComponent<CrazyStageMainPanel>("CrazyStageMainPanel");

void CrazyStageMainPanel::Fields(engine::FieldList<CrazyStageMainPanel>& f) {
  f.Field("readyGo", &CrazyStageMainPanel::readyGo)
      .Field("waitGo", &CrazyStageMainPanel::waitGo)
      .Field("finalReadyGo", &CrazyStageMainPanel::finalReadyGo)
      .Field("playLayoutGo", &CrazyStageMainPanel::playLayoutGo)
      .Field("rewardPlayLayoutGo", &CrazyStageMainPanel::rewardPlayLayoutGo);
}

namespace {

constexpr float kClickGap = 0.5f;

// An unassigned reference is skipped, so a scene may leave out a layout.
void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}

void SetChildText(engine::SceneObject* layout, std::string_view child, int value) {
  if (!layout) return;
  if (engine::Text* t = QuindleUtils::FindComponent<engine::Text>(layout, child)) t->SetText(std::to_string(value));
}

}  // namespace

void CrazyStageMainPanel::Awake() {
  RegisterMessage("OnPlayClick", [this](const engine::MessageArg&) { OnPlayClick(); });
  RegisterMessage("OnRewardPlayClick", [this](const engine::MessageArg&) { OnRewardPlayClick(); });
  RegisterMessage("OnWaitClick", [this](const engine::MessageArg&) { OnWaitClick(); });
  RegisterMessage("GiveUpCityDefense", [this](const engine::MessageArg&) { GiveUpCityDefense(); });
}

void CrazyStageMainPanel::Show() {
  GameData& data = GameData::Instance();
  // The window of an earlier showing is dropped first; just the outside defence branch sets a new
  // one.
  timeRangeNo = -1;
  timeRangeDate.clear();
  // The order is the priority. With 0 hit points and window 2 open, the city's own defence is
  // chosen and timeRangeNo stays -1; with hit points left, the same window gives an outside
  // defence with timeRangeNo 2.
  if (data.GetCityHp() <= 0) {
    crazyBattleMode = CrazyBattleMode::CityDefense;
  } else if (const int open = CrazySchedule::LastOpenUnplayed(); open >= 0) {
    crazyBattleMode = CrazyBattleMode::OutsideDefense;
    timeRangeNo = open;
    timeRangeDate = DateUtils::GetTrustedDateToday();
  } else {
    crazyBattleMode = CrazyBattleMode::Simulate;
  }

  SetOn(readyGo, crazyBattleMode == CrazyBattleMode::OutsideDefense);
  SetOn(waitGo, crazyBattleMode == CrazyBattleMode::Simulate);
  SetOn(finalReadyGo, crazyBattleMode == CrazyBattleMode::CityDefense);

  CrazyStageManager* manager = CrazyStageManager::Instance();
  int diamond = 0, card = 0;
  // Stays false when there is no manager or the table has no row for the level; the reward then
  // reads 0 and both play layouts are hidden. City defence has its own level counter, while the
  // other two modes share one counter but look it up in different tables.
  hasRow_ = false;
  if (manager) {
    if (crazyBattleMode == CrazyBattleMode::CityDefense) {
      if (const CrazyStageTemplate* row = CrazyStageTemplate::Tem(manager->GetCurrentCityDefenseLevel()))
        hasRow_ = true, diamond = row->diamond, card = row->card;
    } else if (crazyBattleMode == CrazyBattleMode::OutsideDefense) {
      if (const CrazyStageOutTemplate* row = CrazyStageOutTemplate::Tem(manager->GetCurrentStageLevel()))
        hasRow_ = true, diamond = row->diamond, card = row->card;
    } else if (const CrazyStageSimulateTemplate* row = CrazyStageSimulateTemplate::Tem(manager->GetCurrentStageLevel())) {
      hasRow_ = true, diamond = row->diamond, card = row->card;
    }
  }
  if (!hasRow_) engine::Log::ErrorOnce("CrazyStageMainPanel:noRow", "CrazyStageMainPanel: no row for the coming level; nothing to play");
  engine::SceneObject* layout = crazyBattleMode == CrazyBattleMode::OutsideDefense ? readyGo.Get()
                                : crazyBattleMode == CrazyBattleMode::Simulate    ? waitGo.Get()
                                                                                  : finalReadyGo.Get();
  SetChildText(layout, "diamondNumber", diamond);
  SetChildText(layout, "cardNumber", card);
  SetOn(playLayoutGo, hasRow_);
  SetOn(rewardPlayLayoutGo, hasRow_);
  object().SetActive(true);
}

void CrazyStageMainPanel::Hide() { object().SetActive(false); }

void CrazyStageMainPanel::OnPlayClick() {
  if (!QuindleUtils::CanClick("Play", kClickGap)) return;
  Play();
}

void CrazyStageMainPanel::OnRewardPlayClick() {
  if (!QuindleUtils::CanClick("Reward", kClickGap)) return;
  if (AdManager* ads = AdManager::Instance()) {
    // The advert may end after this panel is gone, so the callback holds a Ref and looks it up
    // again instead of capturing the bare pointer.
    auto self = engine::Ref<CrazyStageMainPanel>(this);
    ads->ShowIncentivizedAd("CrazyStart", [self](bool) {
      if (CrazyStageMainPanel* p = self.Get()) p->Play();
    });
  }
}

void CrazyStageMainPanel::OnWaitClick() {
  if (!QuindleUtils::CanClick("Wait", kClickGap)) return;
  Hide();
}

// Books the same loss as the manager's StageFail does for a city defence: no hit points, a broken
// city and, if a window is current, a lost result for it. No run has been built here, so the
// manager's once-per-run guard plays no part. Keep the two in step when the rules of a loss
// change.
void CrazyStageMainPanel::GiveUpCityDefense() {
  GameData& data = GameData::Instance();
  data.SetCityHp(0);
  data.CityBroken();
  data.SetLastOutsideDefenseTime();
  if (const int window = data.GetCurrentTimeRangeNo(true); window >= 0) data.FinishCurrentTimeRange(window, false);
  GameData::SendAnalyticsEvent("GiveUpCityDefense");
  Hide();
}

void CrazyStageMainPanel::Play() {
  // Guards the advert path as well, since its callback arrives later and comes straight here.
  if (!hasRow_) return;
  switch (crazyBattleMode) {
    case CrazyBattleMode::Simulate: PlaySimulate(); break;
    case CrazyBattleMode::OutsideDefense: PlayOutside(); break;
    case CrazyBattleMode::CityDefense: PlayCityDefense(); break;
  }
}

namespace {

// Everything the next scene needs is written to the manager before GotoScene, because the scene's
// generator builds the level from the mode kept there.
void StartRun(CrazyBattleMode mode, int timeRangeNo, const std::string& date) {
  CrazyStageManager* manager = CrazyStageManager::Instance();
  if (!manager) return;
  GameData::Instance().CurrentGameType = GameType::CrazyStage;
  manager->CrazyBattleMode = mode;
  // The other modes leave the old window values in place; their booking does not read them, so the
  // -1 and empty date they pass are never stored.
  if (mode == CrazyBattleMode::OutsideDefense) {
    manager->TimeRangeNo = timeRangeNo;
    manager->TimeRangeDate = date;
  }
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene(std::string(CrazyStageManager::SceneOf(mode)), "LoadingCrazyScene");
}

}  // namespace

void CrazyStageMainPanel::PlaySimulate() { StartRun(CrazyBattleMode::Simulate, -1, ""); }
void CrazyStageMainPanel::PlayOutside() { StartRun(CrazyBattleMode::OutsideDefense, timeRangeNo, timeRangeDate); }
void CrazyStageMainPanel::PlayCityDefense() { StartRun(CrazyBattleMode::CityDefense, -1, ""); }

}  // namespace game
