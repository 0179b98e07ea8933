/*
 * Holds the game state, the pause flag, the stage level and the play-time counts, and writes the
 * level and the counts to the preferences store as they change. Awake connects the analytics
 * stamps and the focus listener, then does the session bookkeeping, then asks for the application
 * object. From then on Update counts play seconds and checks that saving works, while regained
 * focus handles a change of date. The state sits in a slot of the world, so it can be read without
 * the manager.
 */
#include "game/framework/app/GameManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/config/MergeResCreateSO.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/analytics/Analytics.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/app/GameApplication.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/WorldStatics.h"
#include "game/data/tables/StringTemplate.h"
#include "game/ui/CanvasTop.h"
#include "game/ui/FlyTipPanel.h"

#include <charconv>

namespace game {

using engine::Prefs;

namespace {

struct StateSlot {
  GameState state = GameState::Prepare;
};

// "LAST_PLAY_TIME" is only ever written here as a decimal long; anything else (a store
// edited by hand) reads as 0 rather than failing start-up.
int64_t ReadLastPlayTime() {
  const std::string text = Prefs::GetString(PrefsKeys::LAST_PLAY_TIME, "0");
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: from_chars stops at the first character that is no digit without
  // reporting an error, so "12ab" gives 12 and only the end position shows the leftover.
  if (error != std::errc() || end != text.data() + text.size()) {
    engine::Log::Error("GameManager: LAST_PLAY_TIME holds \"{}\", not a number; read as 0", text);
    return 0;
  }
  return value;
}

}  // namespace

GameState GameManager::mGameState() {
  const StateSlot* s = WorldStatics::Current<StateSlot>();
  return s ? s->state : GameState::Prepare;
}

void GameManager::ChangeGameState(GameState gameState) {
  StateSlot& s = WorldStatics::For<StateSlot>(world());
  if (s.state == gameState) return;
  // Stored before the callbacks run, so that a listener reading mGameState() sees the new state
  // and one that sets the same state again stops at the check above.
  s.state = gameState;
  engine::Log::Info("ChangeGameState:{}", EnumName(gameState));
  OnGameStateChange.Invoke(gameState);
}

void GameManager::GamePause() {
  if (IsGamePause) return;
  IsGamePause = true;
  QuindleUtils::TimeScale(0);
}

void GameManager::GameResume() {
  if (!IsGamePause) return;
  IsGamePause = false;
  QuindleUtils::ResetTimeScale();
}

int GameManager::GetCurrentStageLevel() {
  if (currentStageLevel == -1) currentStageLevel = Prefs::GetInt(PrefsKeys::StageLevel, 1);
  return currentStageLevel;
}

void GameManager::AddStageLevel() {
  // Goes through the getter so that the stored level is read first; adding to an unread -1 would
  // store 0.
  currentStageLevel = GetCurrentStageLevel() + 1;
  Prefs::SetInt(PrefsKeys::StageLevel, currentStageLevel);
}

std::string GameManager::GetCurrentLevelName() {
  // Level 1 gives 1, level 2 leaves remainder 0 and so takes 2, and level 3 starts again at 1.
  int n = GetCurrentStageLevel() % MAX_LEVEL_NUMBER;
  if (n == 0) n = MAX_LEVEL_NUMBER;
  return "GameScene" + std::to_string(n);
}

void GameManager::AddTestRes() {
  GameData& data = GameData::Instance();
  data.AddResourceByType(ResType::Coin, 10000);
  data.AddResourceByType(ResType::Diamond, 10000);
  data.AddResourceByType(ResType::Card, 10000);
  if (AdManager* ads = AdManager::Instance()) ads->AddRewardAdCount(1000);
}

// On a first launch count and day are both 0: "Install" goes out with play day 0, then the day
// becomes 1 and "Active" and "SessionStart" follow with 1. A second launch on that date finds
// count 1, raises it to 2 and sends only "SessionStart".
void GameManager::InitPlayTime() {
  playTime = Prefs::GetInt(PrefsKeys::GamePlayTime, 0);
  _today = DateUtils::GetDateToday();
  const int count = Prefs::GetInt(_today, 0);
  int day = Prefs::GetInt(PrefsKeys::PLAY_DAY, 0);
  totalPlayCount = count + 1;
  Prefs::SetInt(_today, totalPlayCount);
  if (count == 0) {
    if (day == 0) GameData::SendAnalyticsEvent("Install");  // stamped with play day 0
    day += 1;
    playDay = day;
    Prefs::SetInt(PrefsKeys::PLAY_DAY, day);
    GameData::SendAnalyticsEvent("Active");
  }
  // Before "SessionStart", so that a later session of the day is stamped with its play day
  // rather than 0.
  playDay = day;
  GameData::SendAnalyticsEvent("SessionStart");
  // Read here, before the first UpdateTime overwrites the key, so it still holds the last counted
  // second of the previous session.
  lastPlayTime = ReadLastPlayTime();
}

void GameManager::UpdateTime(float unscaledDeltaTime) {
  tempTime += unscaledDeltaTime;
  // With 0.9 carried over, a frame of 0.3 makes 1.2: one second is counted and 0.2 stays. A frame
  // of 5 seconds leaves about 4, which the following frames count one at a time.
  if (tempTime < 1) return;
  playTime += 1;
  thisSessionTime += 1;
  tempTime -= 1;
  Prefs::SetInt(PrefsKeys::GamePlayTime, playTime);
  // A signed 64-bit number takes at most 20 characters, so it fits; to_chars writes no terminator,
  // hence the explicit length below.
  char ticks[24];
  const auto end = std::to_chars(ticks, ticks + sizeof ticks, engine::Device::Current().LocalNowTicks()).ptr;
  Prefs::SetString(PrefsKeys::LAST_PLAY_TIME, std::string_view(ticks, static_cast<size_t>(end - ticks)));
}

void GameManager::OnApplicationFocus(bool hasFocus) {
  // An empty _today means InitPlayTime has not run yet. Counting the date here first would make it
  // find a count of 1 and leave out "Install" and "Active".
  if (!hasFocus || _today.empty()) return;
  const std::string today = DateUtils::GetDateToday();
  if (today == _today) return;
  playTime = Prefs::GetInt(PrefsKeys::GamePlayTime, 0);
  _today = today;
  totalPlayCount = Prefs::GetInt(_today, 0);
  const int day = Prefs::GetInt(PrefsKeys::PLAY_DAY, 0);
  if (totalPlayCount != 0) return;
  totalPlayCount = 1;
  Prefs::SetInt(_today, totalPlayCount);
  playDay = day + 1;
  Prefs::SetInt(PrefsKeys::PLAY_DAY, playDay);
  lastPlayTime = ReadLastPlayTime();
}

void GameManager::Awake() {
  // The callbacks may be called after this object is gone, so they test the Ref, and the stamps
  // then fall back to the stored values. They are set before InitPlayTime because its events need
  // them.
  engine::Ref<GameManager> self(this);
  Analytics::SetPlayStamps(
      [self] { return self ? self->playTime : Prefs::GetInt(PrefsKeys::GamePlayTime, 0); },
      [self] { return self ? self->playDay : Prefs::GetInt(PrefsKeys::PLAY_DAY, 0); });
  focusListener_ = world().AddFocusListener([self](bool hasFocus) {
    if (self) self->OnApplicationFocus(hasFocus);
  });

  InitPlayTime();
  engine::Log::Info("StartInitDate");
  DateUtils::InitDate();
  engine::Log::Info("EndInitDate");
  GameApplication::Instance();
  // Loaded now so that no scene of the farm or the hub pays for it on its first frame.
  MergeResCreateSO::Instance();
}

void GameManager::WatchSaving() {
  if (Prefs::Store().Healthy()) {
    savingTipShown_ = false;
    return;
  }
  // Not under a loading screen, and only where the top canvas is: it waits for the next scene.
  if (savingTipShown_ || LoadingScene::Loading() || !world().Find(CanvasTop::kPath)) return;
  savingTipShown_ = true;
  const StringTemplate* row = StringTemplate::Tem(kCannotSaveTip);
  FlyTipPanel::ShowFlyTip(row ? row->text : std::string(kCannotSaveTip));
}

void GameManager::Update() {
  UpdateTime(world().time().unscaledDeltaTime());
  WatchSaving();
}

void GameManager::OnDestroy() {
  Singleton<GameManager>::OnDestroy();
  world().RemoveFocusListener(focusListener_);
}

}  // namespace game
