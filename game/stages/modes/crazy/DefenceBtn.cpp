/*
 * Shows the city's hit points as a row of pips and hides the whole button when there are none to
 * show. Start makes the first refresh; after that the city and unlock events drive it, and the
 * state is read afresh from GameData each time.
 */
#include "game/stages/modes/crazy/DefenceBtn.h"

#include "engine/core/SceneObject.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"

namespace game {

static const bool kDefenceBtnReg = engine::RegisterComponent<DefenceBtn>("DefenceBtn");

void DefenceBtn::Fields(engine::FieldList<DefenceBtn>& f) { f.Field("mHpFullList", &DefenceBtn::mHpFullList); }

void DefenceBtn::Awake() {
  // Bound to the object's life, not to its being active: RefreshState may deactivate it, and these
  // events are what bring it back.
  EventManager::StartListening(EventNames::EVENT_CITYSTATUS_CHANGE, Callback<>(this, &DefenceBtn::CityStatusCheck));
  EventManager::StartListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &DefenceBtn::OnGameTypeUnlockEvent));
}

void DefenceBtn::Start() { RefreshState(); }

void DefenceBtn::OnDestroy() {
  EventManager::StopListening(EventNames::EVENT_CITYSTATUS_CHANGE, Callback<>(this, &DefenceBtn::CityStatusCheck));
  EventManager::StopListening(EventNames::EVENT_UNLOCK_GAMETYPE, Callback<GameType>(this, &DefenceBtn::OnGameTypeUnlockEvent));
}

void DefenceBtn::RefreshState() {
  GameData& data = GameData::Instance();
  const GameStatus status = data.GetGameStatus(GameType::CrazyStage);
  if (status == GameStatus::Hide || status == GameStatus::Locked) {
    object().SetActive(false);
    return;
  }
  const int hp = data.GetCityHp();
  object().SetActive(hp > 0);
  // With 2 hit points and three pips, pips 0 and 1 are on and pip 2 is off.
  for (size_t i = 0; i < mHpFullList.size(); ++i)
    if (engine::SceneObject* pip = mHpFullList[i].Get()) pip->SetActive(hp >= static_cast<int>(i) + 1);
}

void DefenceBtn::CityStatusCheck() {
  // A broken city hides the button whatever its hit points; otherwise RefreshState decides.
  if (GameData::Instance().CheckCityBroken(true)) object().SetActive(false);
  else RefreshState();
}

void DefenceBtn::OnGameTypeUnlockEvent(GameType type) {
  if (type != GameType::CrazyStage) return;
  object().SetActive(true);
  RefreshState();
}

}  // namespace game
