/*
 * Offers two ways to deal with a broken city: mend it through an advertisement, or close the panel
 * and wait. Show writes the time left once, on opening, and no tick follows. Both buttons pass a
 * click guard first and end in Hide, the advertisement's only when its callback arrives.
 */
#include "game/stages/modes/crazy/RebuildPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/modes/crazy/CrazySchedule.h"

#include <string_view>

namespace game {

static const bool kRebuildPanelReg = engine::RegisterComponent<RebuildPanel>("RebuildPanel");

void RebuildPanel::Fields(engine::FieldList<RebuildPanel>& f) {
  f.Field("rewardBtn", &RebuildPanel::rewardBtn).Field("waitBtn", &RebuildPanel::waitBtn).Field("rebuildTimeLeft", &RebuildPanel::rebuildTimeLeft);
}

void RebuildPanel::Awake() {
  if (engine::Button* b = rewardBtn.Get()) b->onClick.AddListener([this] { OnRewardClick(); });
  if (engine::Button* b = waitBtn.Get()) b->onClick.AddListener([this] { OnWaitClick(); });
}

void RebuildPanel::Show() {
  object().SetActive(true);
  char text[9];
  CrazySchedule::FormatClock(CrazySchedule::RepairSecondsLeft(DateUtils::GetTimeByKey(PrefsKeys::CITY_BROKEN_TIME)), text);
  if (engine::Text* t = rebuildTimeLeft.Get()) t->SetText(std::string_view(text));
}

void RebuildPanel::Hide() { object().SetActive(false); }

void RebuildPanel::OnRewardClick() {
  if (!QuindleUtils::CanClick("Reward", 0.5f)) return;
  AdManager* ads = AdManager::Instance();
  // Without an ad manager the click has no effect and the panel stays open.
  if (!ads) return;
  // The panel may be gone when the callback runs. The repair goes through GameData and does not
  // need it; only Hide does.
  auto self = engine::Ref<RebuildPanel>(this);
  ads->ShowIncentivizedAd("Rebuild", [self](bool) {
    // The windows missed while it lay broken are the broken city's, not the mended one's.
    GameData::Instance().RefreshCrazyModeState();
    GameData::Instance().CityFix();
    if (RebuildPanel* p = self.Get()) p->Hide();
  });
}

// Leaves the saved city state alone, so the repair time keeps running from the stored moment of
// the break.
void RebuildPanel::OnWaitClick() {
  if (!QuindleUtils::CanClick("wait", 0.5f)) return;
  Hide();
}

}  // namespace game
