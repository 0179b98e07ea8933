/*
 * Asks whether to sell one slime and reports the answer through the callback. ShowRecyclePanel
 * stores the callback, the sale price and the throw position, and the two click handlers use what
 * it stored, so it has to run before either of them.
 */
#include "game/ui/screens/skin/SlimeRecyclePanel.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/skin/FarmSeams.h"
#include "game/ui/screens/skin/SkinItem.h"

namespace game {

static const bool kSlimeRecyclePanelReg = engine::RegisterComponent<SlimeRecyclePanel>("SlimeRecyclePanel");

void SlimeRecyclePanel::Fields(engine::FieldList<SlimeRecyclePanel>& f) {
  f.Field("yesBtn", &SlimeRecyclePanel::yesBtn)
      .Field("noBtn", &SlimeRecyclePanel::noBtn)
      .Field("slimeLevel", &SlimeRecyclePanel::slimeLevel)
      .Field("slimeIcon", &SlimeRecyclePanel::slimeIcon)
      .Field("diamondText", &SlimeRecyclePanel::diamondText);
}

// A buying price of 25 sells for 2, and any price from 0 to 9 sells for 0.
int SlimeRecyclePanel::SalePrice(int buyPrice) { return static_cast<int>(static_cast<float>(buyPrice) * 0.1f); }

void SlimeRecyclePanel::Awake() {
  screens::OnClick(yesBtn, [this] { OnYesClick(); });
  screens::OnClick(noBtn, [this] { OnNoClick(); });
}

void SlimeRecyclePanel::ShowRecyclePanel(int mergeLevel, const engine::Vec3& position, std::function<void(bool)> callback) {
  object().SetActive(true);
  _callback = std::move(callback);
  screens::SetText(slimeLevel, "Lv." + std::to_string(mergeLevel));
  screens::SetSprite(slimeIcon, SkinItem::IconPath(mergeLevel));
  int buyPrice = 0;
  if (const IMergeResCreate* farm = SeamSlot<IMergeResCreate>::Get()) buyPrice = farm->GetSlimePrice(mergeLevel);
  else engine::Log::Info("SlimeRecyclePanel: no farm prices; a level {} slime sells for 0", mergeLevel);
  // The price is fixed when the panel opens, so the amount thrown on yes is the amount shown.
  Price = SalePrice(buyPrice);
  screens::SetText(diamondText, std::to_string(Price));
  // The height is set to 0.5 whatever the slime's own height; only x and z follow it.
  slimePos = {position.x, 0.5f, position.z};
}

void SlimeRecyclePanel::OnYesClick() {
  // The diamonds and the slime's leaving commit together.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  if (ILootThrow* loot = SeamSlot<ILootThrow>::Get()) loot->ThrowResMerge(ResType::Diamond, slimePos, Price, true);
  else engine::Log::Info("SlimeRecyclePanel: no farm loot to throw {} diamonds with", Price);
  // The call runs on a copy, so the running function object survives if the callback causes
  // _callback to be replaced.
  std::function<void(bool)> cb = _callback;
  if (cb) cb(true);
  object().SetActive(false);
}

void SlimeRecyclePanel::OnNoClick() {
  std::function<void(bool)> cb = _callback;
  if (cb) cb(false);
  object().SetActive(false);
}

}  // namespace game
