/*
 * Writes the rescued and total slime numbers into two texts. From Awake to OnDestroy it is the
 * registered ICollectSlimeUI; that interface carries the current number, while the total is set on
 * the concrete class.
 */
#include "game/ui/hud/stage/CollectSlimeUI.h"

#include "engine/ui/RectTransform.h"
#include "game/ui/ResFlyTip.h"
#include "game/ui/hud/HudInstance.h"
#include "game/ui/hud/HudText.h"

namespace game {

static const bool kCollectSlimeUIReg = engine::RegisterComponent<CollectSlimeUI>("CollectSlimeUI");

void CollectSlimeUI::Fields(engine::FieldList<CollectSlimeUI>& f) {
  f.Field("currentNumberText", &CollectSlimeUI::currentNumberText).Field("totalNumberText", &CollectSlimeUI::totalNumberText);
}

CollectSlimeUI* CollectSlimeUI::GetSlimeUI() { return FindHudInstance<CollectSlimeUI>(); }

void CollectSlimeUI::Awake() {
  SeamSlot<ICollectSlimeUI>::Register(this);
  // The counter is looked up on each call instead of capturing this, so the function holds no
  // pointer to a destroyed counter and gives nullptr when none is found.
  ResFlyTip::SetSlimeCounter([]() -> engine::RectTransform* {
    CollectSlimeUI* ui = GetSlimeUI();
    return ui ? ui->GetComponent<engine::RectTransform>() : nullptr;
  });
}

void CollectSlimeUI::OnDestroy() { SeamSlot<ICollectSlimeUI>::Unregister(this); }

void CollectSlimeUI::SetTotalSlimeNumber(int totalNumber) { SetTextNumber(totalNumberText.Get(), totalNumber); }
void CollectSlimeUI::SetCurrentSlimeNumber(int currentNumber) { SetTextNumber(currentNumberText.Get(), currentNumber); }

}  // namespace game
