/*
 * Switches a slot between its looks by activating and deactivating scene objects. No separate
 * state is stored: HaveSlime and RemoveWeapon read the current state from which objects are
 * active, so the looks must be changed together. Awake starts with the empty look, the slot bar
 * then calls in to set companion, weapon or lock, and the close button leads back through
 * RemoveWeapon to the companion container.
 */
#include "game/ui/hud/companions/GoolerSlot.h"

#include "game/combat/companions/SonSlimeContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/StringTemplate.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/FlyTipPanel.h"

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <string>

namespace game {

static const bool kGoolerSlotReg = engine::RegisterComponent<GoolerSlot>("GoolerSlot");

void GoolerSlot::Fields(engine::FieldList<GoolerSlot>& f) {
  f.Field("noSlimeGo", &GoolerSlot::noSlimeGo)
      .Field("haveSlimeGo", &GoolerSlot::haveSlimeGo)
      .Field("equipGo", &GoolerSlot::equipGo)
      .Field("lockGo", &GoolerSlot::lockGo)
      .Field("weaponIconImage", &GoolerSlot::weaponIconImage)
      .Field("starList", &GoolerSlot::starList)
      .Field("closeButton", &GoolerSlot::closeButton)
      .Field("slotNo", &GoolerSlot::slotNo);
}

void GoolerSlot::Show(const engine::Ref<engine::SceneObject>& look, bool on) {
  if (engine::SceneObject* o = look.Get()) o->SetActive(on);
}

void GoolerSlot::Awake() {
  Show(noSlimeGo, true);
  Show(haveSlimeGo, false);
  Show(equipGo, false);
  LevelUp(0);
  // The listener holds a handle instead of a bare pointer, so a click arriving after the slot is
  // gone does nothing.
  engine::Ref<GoolerSlot> self(this);
  if (engine::Button* b = closeButton.Get())
    b->onClick.AddListener([self] {
      if (GoolerSlot* s = self.Get()) s->RemoveWeapon();
    });
  RegisterMessage("OnLockClick", [this](const engine::MessageArg&) { OnLockClick(); });
}

void GoolerSlot::Start() {
  engine::Tween::DelayedCall(0.2f, [this] {
    if (GameData::Instance().CurrentGameType != GameType::CrazyStage) return;
    if (engine::Button* b = closeButton.Get()) b->object().SetActive(false);  // no weapon is thrown away there
  }).SetTarget(this);
}

void GoolerSlot::HaveSlime() {
  Show(lockGo, false);
  Show(noSlimeGo, false);
  if (engine::SceneObject* armed = equipGo.Get(); armed && armed->activeSelf()) return;
  Show(haveSlimeGo, true);
  LevelUp(0);
}

void GoolerSlot::AddWeapon(LootObject lootObject, int level) {
  Show(haveSlimeGo, false);
  Show(equipGo, true);
  LevelUp(0);
  LevelUp(level);
  if (engine::Image* icon = weaponIconImage.Get()) icon->SetSprite(kIconPath + EnumName(lootObject));
}

void GoolerSlot::LevelUp(int weaponLevel) {
  // Lights a single star, not a row: level 2 shows only index 1. Level 0, or a level above the
  // number of stars, shows none.
  for (size_t k = 0; k < starList.size(); ++k) Show(starList[k], weaponLevel == static_cast<int>(k) + 1);
}

void GoolerSlot::RemoveWeapon() {
  engine::SceneObject* empty = noSlimeGo.Get();
  engine::SceneObject* armed = equipGo.Get();
  // Only a slot showing a weapon passes, so callers may run this over empty, unarmed or locked
  // slots without effect.
  if ((empty && empty->activeSelf()) || !armed || !armed->activeSelf()) return;
  // The click key includes the slot number, such as "remove2", so clearing several slots in one
  // pass is not held back by a neighbour's click.
  if (!QuindleUtils::CanClick("remove" + std::to_string(slotNo), 0.5f)) return;
  Show(equipGo, false);
  Show(haveSlimeGo, true);
  // The look has already changed by now; without a container only the widget is updated.
  if (SonSlimeContainer* c = SonSlimeContainer::Instance()) c->RemoveWeaponFollower(slotNo, false);
}

void GoolerSlot::ShowLock() {
  Show(lockGo, true);
  Show(noSlimeGo, false);
  Show(haveSlimeGo, false);
  Show(equipGo, false);
}

void GoolerSlot::OnLockClick() {
  if (!QuindleUtils::CanClick("lock", 0.5f)) return;
  const StringTemplate* row = StringTemplate::Tem("Tip:BabyUnlock");
  // If the text row is missing, its key is shown instead.
  FlyTipPanel::ShowFlyTip(row ? row->text : "Tip:BabyUnlock");
}

}  // namespace game
