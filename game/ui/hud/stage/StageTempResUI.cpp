/*
 * Shows one temporary resource amount from GameData and reads it again on each temp-resource
 * event. Listening lasts from Awake to OnDestroy, and the event carries no amount, so UpdateRes
 * fetches it.
 */
#include "game/ui/hud/stage/StageTempResUI.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/HudText.h"

namespace game {

static const bool kStageTempResUIReg = engine::RegisterComponent<StageTempResUI>("StageTempResUI");

void StageTempResUI::Fields(engine::FieldList<StageTempResUI>& f) {
  f.Field("resType", &StageTempResUI::resType).Field("mNumberText", &StageTempResUI::mNumberText);
}

void StageTempResUI::Awake() {
  EventManager::StartListening(EventNames::EVENT_TEMP_RESOURCE_UPDATE, Callback<>(this, &StageTempResUI::UpdateRes));
  // Fills the text at once, since the event only reports later changes.
  UpdateRes();
}

void StageTempResUI::OnDestroy() {
  EventManager::StopListening(EventNames::EVENT_TEMP_RESOURCE_UPDATE, Callback<>(this, &StageTempResUI::UpdateRes));
}

void StageTempResUI::UpdateRes() { SetTextNumber(mNumberText.Get(), GameData::Instance().GetTempResByType(resType)); }

}  // namespace game
