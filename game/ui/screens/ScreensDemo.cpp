/*
 * Opens game screens on request with made-up save data. Awake registers the component in two
 * interface slots, seeds GameData, then binds one message per screen. Each message leads to Open,
 * which closes the listed screens and then starts the wanted one through its own entry point.
 * Screens are looked up in the world at each call, and one that is not there is skipped.
 */
#include "game/ui/screens/ScreensDemo.h"

#include "engine/core/Log.h"
#include "game/data/save/GameData.h"
#include "game/ui/screens/props/PropLevelUpPanel.h"
#include "game/ui/screens/role/CardUI.h"
#include "game/ui/screens/role/UpgradeUI.h"
#include "game/ui/screens/role/UnlockNewRoleUI.h"
#include "game/ui/screens/shop/ShopUI.h"
#include "game/ui/screens/skin/EggChangePanel.h"
#include "game/ui/screens/skin/NewSkinPanel.h"
#include "game/ui/screens/skin/SkinPanel.h"
#include "game/ui/screens/skin/SlimeRecyclePanel.h"
#include "game/ui/screens/slime/SlimeUI.h"

namespace game {

static const bool kScreensDemoReg = engine::RegisterComponent<ScreensDemo>("ScreensDemo");

namespace {
template <class T>
T* Find(engine::World& w) {
  // Gives nullptr when the world has none, so each caller checks the result.
  return w.FindObjectOfType<T>(true);
}
}  // namespace

void ScreensDemo::Awake() {
  SeamSlot<IStageManager>::Register(this);
  SeamSlot<IMergeResCreate>::Register(this);
  Seed();
  // Each name makes a message, "Card" giving "OpenCard", and must match a branch in Open; an
  // unmatched name would only close the screens.
  for (const char* name : {"Card", "Upgrade", "Slime", "Skin", "NewSkin", "Egg", "Recycle", "Shop", "Unlock", "Props"}) {
    const std::string screen = name;
    // The name is captured by value because the local string ends with each turn of the loop.
    RegisterMessage("Open" + screen, [this, screen](const engine::MessageArg&) { Open(screen); });
  }
}

// Writes straight into the shared GameData, so the resources, merge level and skin number there
// are replaced.
void ScreensDemo::Seed() {
  GameData& data = GameData::Instance();
  data.SetResourceByType(ResType::Coin, 1234567);
  data.SetResourceByType(ResType::Diamond, 88);
  data.SetResourceByType(ResType::Card, 60);
  for (RoleType t : {RoleType::Tank, RoleType::Car, RoleType::Truck, RoleType::MeleeSoldier, RoleType::Soldier, RoleType::Hydrant})
    data.UnlockRoleType(t);
  data.AddRoleTypeToPrepareUnlock(RoleType::IceCar);
  data.AddRoleTypeToPrepareUnlock(RoleType::Scientist);
  // Levels are only raised: a Master at 1 becomes 3, while one at 4 keeps its level.
  if (data.GetRoleLevel(RoleClass::Master) < 3) data.SetRoleLevel(RoleClass::Master, 3);
  if (data.GetRoleLevel(RoleClass::Melee) < 5) data.SetRoleLevel(RoleClass::Melee, 5);
  data.SetMergeTopLevel(6);
  data.SetSlimeSkinNo(2);
}

void ScreensDemo::CloseAll() {
  engine::World& w = world();
  // Takes the base type, so one helper serves all these screens, and accepts nullptr for a screen
  // that was not found.
  auto off = [](engine::Component* c) {
    if (c) c->object().SetActive(false);
  };
  off(Find<CardUI>(w));
  off(Find<SlimeUI>(w));
  off(Find<SkinPanel>(w));
  off(Find<NewSkinPanel>(w));
  off(Find<EggChangePanel>(w));
  off(Find<SlimeRecyclePanel>(w));
  off(Find<ShopUI>(w));
  off(Find<UnlockNewRoleUI>(w));
  // This panel is closed through its own Hide, not by turning its object off here.
  if (PropLevelUpPanel* p = Find<PropLevelUpPanel>(w)) p->Hide();
}

void ScreensDemo::Open(const std::string& screen) {
  engine::World& w = world();
  // Runs before the branches, so the wanted screen is also closed first and starts afresh if it
  // was already open.
  CloseAll();
  if (screen == "Card" || screen == "Upgrade") {
    if (CardUI* card = Find<CardUI>(w)) {
      // The upgrade sheet is reached through the card screen, so that screen is shown first in
      // both cases.
      card->ShowUI();
      if (screen == "Upgrade")
        if (UpgradeUI* sheet = card->upgradeUI.Get()) sheet->UpdateUI(RoleType::Tank);
    }
  } else if (screen == "Slime") {
    if (SlimeUI* s = Find<SlimeUI>(w)) s->object().SetActive(true);
  } else if (screen == "Skin") {
    if (SkinPanel* s = Find<SkinPanel>(w)) s->Open();
  } else if (screen == "NewSkin") {
    if (NewSkinPanel* s = Find<NewSkinPanel>(w)) s->ShowByLevel(4);
  } else if (screen == "Egg") {
    // The answer is only logged; the demo swaps nothing itself.
    if (EggChangePanel* s = Find<EggChangePanel>(w)) s->ShowChangePanel(2, 5, [](bool yes) { engine::Log::Info("ScreensDemo: swap egg {}", yes); });
  } else if (screen == "Recycle") {
    if (SlimeRecyclePanel* s = Find<SlimeRecyclePanel>(w))
      s->ShowRecyclePanel(6, {0, 0, 0}, [](bool yes) { engine::Log::Info("ScreensDemo: sell slime {}", yes); });
  } else if (screen == "Shop") {
    if (ShopUI* s = Find<ShopUI>(w)) s->ShowUI();
  } else if (screen == "Unlock") {
    // Queued again on each opening, so the screen does not depend on the entries from Seed still
    // being there.
    GameData::Instance().AddRoleTypeToPrepareUnlock(RoleType::IceCar);
    GameData::Instance().AddRoleTypeToPrepareUnlock(RoleType::Scientist);
    if (UnlockNewRoleUI* s = Find<UnlockNewRoleUI>(w)) s->Show();
  } else if (screen == "Props") {
    if (PropLevelUpPanel* p = Find<PropLevelUpPanel>(w)) p->ShowByTrigger();
  }
}

}  // namespace game
