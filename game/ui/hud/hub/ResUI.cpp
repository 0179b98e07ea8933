/*
 * Shows one balance from GameData and reads it again on each resource event. The event carries no
 * amount, so UpdateRes fetches the current value itself.
 */
#include "game/ui/hud/hub/ResUI.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/HudText.h"

namespace game {

static const bool kResUIReg = engine::RegisterComponent<ResUI>("ResUI");
// RedDotTip is registered here because it shares this header.
static const bool kRedDotTipReg = engine::RegisterComponent<RedDotTip>("RedDotTip");

void ResUI::Fields(engine::FieldList<ResUI>& f) { f.Field("resType", &ResUI::resType).Field("mNumberText", &ResUI::mNumberText); }

void ResUI::Awake() {
  EventManager::StartListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &ResUI::UpdateRes));
  // The event reports later changes, so the first value has to be read here.
  UpdateRes();
}

void ResUI::OnDestroy() { EventManager::StopListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &ResUI::UpdateRes)); }

void ResUI::UpdateRes() { SetTextNumber(mNumberText.Get(), GameData::Instance().GetResourceByType(resType)); }

}  // namespace game
