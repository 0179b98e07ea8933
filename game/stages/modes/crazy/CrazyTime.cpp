/*
 * Switches the hub widget between its rebuild, ready and wait looks. CheckStatus makes the choice
 * from the saved city state and the configured windows; creation, the unlock and city events and
 * the end of a repair lead to it. Update calls RefreshTime about once a second, which does nothing
 * unless a repair countdown is running and returns to CheckStatus when the repair is done. The
 * buttons only open panels.
 */
#include "game/stages/modes/crazy/CrazyTime.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/stages/modes/crazy/CrazySchedule.h"
#include "game/stages/modes/crazy/CrazyStageMainPanel.h"
#include "game/stages/modes/crazy/RebuildPanel.h"

#include <string_view>

namespace game {

static const bool kCrazyTimeReg = engine::RegisterComponent<CrazyTime>("CrazyTime");

void CrazyTime::Fields(engine::FieldList<CrazyTime>& f) {
  f.Field("waitGo", &CrazyTime::waitGo)
      .Field("readyGo", &CrazyTime::readyGo)
      .Field("rebuildGo", &CrazyTime::rebuildGo)
      .Field("timeRangeText", &CrazyTime::timeRangeText)
      .Field("rebuildTimeLeft", &CrazyTime::rebuildTimeLeft)
      .Field("crazyStageMainPanel", &CrazyTime::crazyStageMainPanel)
      .Field("rebuildPanel", &CrazyTime::rebuildPanel)
      .Field("waitBtn", &CrazyTime::waitBtn)
      .Field("readyBtn", &CrazyTime::readyBtn)
      .Field("rebuildBtn", &CrazyTime::rebuildBtn);
}

namespace {
// A reference left unset is skipped.
void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

void CrazyTime::Awake() {
  if (engine::Button* b = waitBtn.Get()) b->onClick.AddListener([this] { OnWaitClick(); });
  if (engine::Button* b = readyBtn.Get()) b->onClick.AddListener([this] { OnReadyClick(); });
  if (engine::Button* b = rebuildBtn.Get()) b->onClick.AddListener([this] { OnRebuildClick(); });
  gameStatus = GameData::Instance().GetGameStatus(GameType::CrazyStage);
  if (gameStatus == GameStatus::Hide || gameStatus == GameStatus::Locked) {
    // Until the mode is bought the widget needs just this event, whose handler activates the
    // object again and runs the first CheckStatus.
    EventManager::StartListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &CrazyTime::OnGameTypeUnlockEvent));
    object().SetActive(false);
    return;
  }
  CheckStatus();
  EventManager::StartListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &CrazyTime::RefreshGameType));
  EventManager::StartListening(EventNames::EVENT_CITYSTATUS_CHANGE, Callback<>(this, &CrazyTime::CityStatusCheck));
}

void CrazyTime::OnDestroy() {
  // The status at creation decided which listeners Awake added, so both sets are taken off here.
  EventManager::StopListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &CrazyTime::OnGameTypeUnlockEvent));
  EventManager::StopListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &CrazyTime::RefreshGameType));
  EventManager::StopListening(EventNames::EVENT_CITYSTATUS_CHANGE, Callback<>(this, &CrazyTime::CityStatusCheck));
}

void CrazyTime::OnGameTypeUnlockEvent(GameType type) {
  if (type != GameType::CrazyStage) return;
  object().SetActive(true);
  // Must be set before CheckStatus, which reads it to keep the start panel from opening by itself.
  // This class never sets it back.
  isUnlockingNow = true;
  CheckStatus();
}

void CrazyTime::RefreshGameType(GameType type) {
  if (type == GameType::CrazyStage) CheckStatus();
}

void CrazyTime::CityStatusCheck() { CheckStatus(); }

void CrazyTime::TestUnlock() { GameData::Instance().UnlockGame(GameType::CrazyStage); }

void CrazyTime::CheckStatus() {
  GameData& data = GameData::Instance();
  // Comes first because the branches below read hit points and window results, which this refresh
  // can change.
  data.RefreshCrazyModeState();
  object().SetActive(true);
  // With all three looks off, each branch turns on just its own, and the exit at 0 hit points
  // leaves none on.
  SetOn(rebuildGo, false);
  SetOn(readyGo, false);
  SetOn(waitGo, false);

  if (data.CheckCityBroken(false)) {
    SetOn(rebuildGo, true);
    brokenAt_ = DateUtils::GetTimeByKey(PrefsKeys::CITY_BROKEN_TIME);
    needRefreshTime = true;
    // Fills in the countdown at once instead of at the next tick. If the repair time is already
    // over, this can call CheckStatus again, and the return below then keeps the look chosen
    // there.
    RefreshTime();
    return;
  }
  if (data.GetCityHp() > 0) {
    const auto& windows = GameConfig::Instance().timeRangeList;
    const int64_t now = DateUtils::GetDateTimeNowCheckCheat();
    // Indices into the windows, -1 for none: the first one still ahead, and the last open one
    // without a result (state 0). With windows past, open and unplayed, ahead, ahead, this gives
    // open = 1 and ahead = 2, so the ready look is on while the text names window 2.
    int ahead = -1, open = -1;
    for (size_t i = 0; i < windows.size(); ++i) {
      const auto state = CrazySchedule::StateOf(windows[i], now);
      if (state == CrazySchedule::WindowNow::Ahead && ahead < 0) ahead = static_cast<int>(i);
      if (state == CrazySchedule::WindowNow::Open && data.GetFinishTimeRangeState(static_cast<int>(i)) == 0) open = static_cast<int>(i);
    }
    if (engine::Text* t = timeRangeText.Get()) {
      if (ahead >= 0) t->SetText(CrazySchedule::WindowText(windows[static_cast<size_t>(ahead)]));
      // Nothing more today: tomorrow's first window.
      else if (open < 0) t->SetText(windows.empty() ? std::string() : CrazySchedule::WindowText(windows.front()));
    }
    if (open < 0) {
      SetOn(waitGo, true);
      return;
    }
    SetOn(readyGo, true);
    // CheckShowOutsidePanel and HideOutsidePanel work as a pair: marking the window after the
    // panel opens limits this to once per window and day.
    if (!isUnlockingNow && data.CheckShowOutsidePanel(open)) {
      if (CrazyStageMainPanel* panel = crazyStageMainPanel.Get()) panel->Show();
      data.HideOutsidePanel(open);
    }
    return;
  }
  // Reached when the city is not broken but has no hit points left. The start panel opens without
  // a once-a-day check, and the widget hides.
  if (!isUnlockingNow)
    if (CrazyStageMainPanel* panel = crazyStageMainPanel.Get()) panel->Show();
  object().SetActive(false);
}

void CrazyTime::Update() {
  tempTime += world().time().deltaTime();
  if (tempTime > 1) {
    // Subtracting keeps the remainder, so ticks do not drift: 1.02 leaves 0.02. A frame of 3.5 s
    // refreshes once and leaves 2.5, which the next frames work off one refresh at a time.
    tempTime -= 1;
    RefreshTime();
  }
}

void CrazyTime::RefreshTime() {
  GameData& data = GameData::Instance();
  // Mended by the advertisement meanwhile: nothing left to count down.
  if (!needRefreshTime || !data.CheckCityBroken(true)) return;
  const double remaining = CrazySchedule::RepairSecondsLeft(brokenAt_);
  // Eight characters for "hh:mm:ss" and the closing zero, by which the string_view below finds its
  // end.
  char text[9];
  CrazySchedule::FormatClock(remaining, text);
  if (engine::Text* t = rebuildTimeLeft.Get()) t->SetText(std::string_view(text));
  if (remaining > 0) return;
  // Windows that passed while the city lay broken could not be played: charge them to the
  // broken city (which has nothing left to lose) before it stands again.
  data.RefreshCrazyModeState();
  // At exactly 0 the city is not repaired yet (only once more than the repair time has
  // passed): look again only after the repair, or the look would start this over at once.
  if (!data.CheckCityBroken(false)) CheckStatus();
}

void CrazyTime::OnWaitClick() {
  if (CrazyStageMainPanel* panel = crazyStageMainPanel.Get()) panel->Show();
}

// Opens the same panel as the waiting look.
void CrazyTime::OnReadyClick() {
  if (CrazyStageMainPanel* panel = crazyStageMainPanel.Get()) panel->Show();
}

void CrazyTime::OnRebuildClick() {
  if (RebuildPanel* panel = rebuildPanel.Get()) panel->Show();
}

}  // namespace game
