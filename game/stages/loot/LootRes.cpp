/*
 * Pays out a resource piece when it is taken: credit and tip first, then the sound, the callback
 * and finally the base class's own handling.
 */
#include "game/stages/loot/LootRes.h"

#include "engine/prefs/PrefsStore.h"
#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "game/ui/ResFlyTip.h"

namespace game {

static const bool kLootResReg = engine::RegisterComponent<LootRes>("LootRes");

void LootRes::Fields(engine::FieldList<LootRes>& f) {
  BaseFields(f);
  f.Field("ResType", &LootRes::ResType).Field("Price", &LootRes::Price);
}

void LootRes::LootItem() {
  if (IsRemoved()) return;
  // The credit and what the callback counts (the hub's unclaimed loot) land together.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  // Any other type gives no credit and no tip, but still plays the sound and runs the callback.
  if (ResType == ResType::Coin || ResType == ResType::Diamond || ResType == ResType::Card) {
    if (!paidOnThrow) GameData::Instance().AddResourceByType(ResType, Price);
    ResFlyTip::AddResTip(ResType, Price);
  }
  if (QuindleUtils::CanClick("getmoneySound", 0.1f)) Sound2D::PlayEffect("Audio/getmoney");
  if (ED_OnLootRemove) {
    // The callback is moved out and cleared before it runs, so a callback that leads back into
    // LootItem finds none to run again.
    auto once = std::move(ED_OnLootRemove);
    ED_OnLootRemove = nullptr;
    once(this);
  }
  LootBase::LootItem();
}

}  // namespace game
