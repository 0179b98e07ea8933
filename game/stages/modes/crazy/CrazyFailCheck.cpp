/*
 * Switches rootGo on or off from the saved city state, once at start and again on each city status
 * event.
 */
#include "game/stages/modes/crazy/CrazyFailCheck.h"

#include "engine/core/SceneObject.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"

namespace game {

static const bool kCrazyFailCheckReg = engine::RegisterComponent<CrazyFailCheck>("CrazyFailCheck");

void CrazyFailCheck::Fields(engine::FieldList<CrazyFailCheck>& f) { f.Field("rootGo", &CrazyFailCheck::rootGo); }

void CrazyFailCheck::Start() {
  EventManager::StartListening(EventNames::EVENT_CITYSTATUS_CHANGE, Callback<>(this, &CrazyFailCheck::CityStatusCheck));
  // The event only tells of later changes, so the state already in the save is applied here.
  CityStatusCheck();
}

void CrazyFailCheck::OnDestroy() {
  // Names the same object and method as Start, so that the event no longer calls into a destroyed
  // component.
  EventManager::StopListening(EventNames::EVENT_CITYSTATUS_CHANGE, Callback<>(this, &CrazyFailCheck::CityStatusCheck));
}

void CrazyFailCheck::CityStatusCheck() {
  if (engine::SceneObject* root = rootGo.Get()) root->SetActive(GameData::Instance().CheckCityBroken(true));
}

}  // namespace game
