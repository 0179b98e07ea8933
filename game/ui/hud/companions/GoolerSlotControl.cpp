/*
 * Sets up the row of companion slots shortly after Start and then passes weapon changes on to the
 * slot with the given index. RowStart settles how many slots exist and how many are open, and only
 * then starts listening for level-part changes, which slide the bar in or out through one animator
 * flag. Until it has run, maxSlime is 0 and RemoveAllWeapon touches no slot.
 */
#include "game/ui/hud/companions/GoolerSlotControl.h"

#include "game/combat/skills/SkillControl.h"
#include "game/data/config/GameConfig.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/ui/hud/companions/GoolerSlot.h"
#include "game/stages/ILevelPart.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

#include <algorithm>

namespace game {

static const bool kGoolerSlotControlReg = engine::RegisterComponent<GoolerSlotControl>("GoolerSlotControl");

void GoolerSlotControl::Fields(engine::FieldList<GoolerSlotControl>& f) {
  f.Field("GoolerSlots", &GoolerSlotControl::GoolerSlots)
      .Field("_animator", &GoolerSlotControl::_animator)
      .Field("slotMax", &GoolerSlotControl::slotMax);
}

void GoolerSlotControl::Start() {
  engine::Tween::DelayedCall(0.1f, [this] { RowStart(); }).SetTarget(this);
}

void GoolerSlotControl::RowStart() {
  slotMax = GameConfig::Instance().weaponSlimeMaxCount;
  SkillControl* skills = SkillControl::Instance();
  maxSlime = skills ? skills->GetSlotNumber() : 0;
  // With no skill control or no open slot the whole bar is switched off, and it never starts
  // listening.
  if (maxSlime <= 0) {
    object().SetActive(false);
    return;
  }
  // Open slots cannot exceed the configured total. With 5 slots, 5 widgets and 3 open, indices 0
  // to 2 show a companion and 3 and 4 are locked.
  maxSlime = std::min(maxSlime, slotMax);
  const int widgets = static_cast<int>(GoolerSlots.size());
  if (widgets < slotMax)
    engine::Log::Error("GoolerSlotControl: {} slot widgets for {} slots; the rest are not shown", widgets, slotMax);
  for (auto& ref : GoolerSlots)
    if (GoolerSlot* s = ref.Get()) s->object().SetActive(false);
  const int shown = std::min(widgets, slotMax);
  for (int i = 0; i < shown; ++i) {
    GoolerSlot* s = GoolerSlots[static_cast<size_t>(i)].Get();
    if (!s) continue;
    // Activated before its look is set, because a slot's Awake resets it to the empty look and
    // would undo a lock or companion shown earlier.
    s->object().SetActive(true);
    if (i >= maxSlime) s->ShowLock();
    s->slotNo = i;
  }
  for (int i = 0; i < std::min(maxSlime, shown); ++i)
    if (GoolerSlot* s = GoolerSlots[static_cast<size_t>(i)].Get()) s->HaveSlime();
  EventManager::StartListening(EventNames::EVENT_LEVELPART_ACTIVE, Callback<>(this, &GoolerSlotControl::ActiveLevelPart));
  listening_ = true;
}

void GoolerSlotControl::OnDestroy() {
  // The flag covers a bar that was switched off or destroyed before RowStart got as far as
  // listening. The callback names the same object and method as the one registered.
  if (listening_)
    EventManager::StopListening(EventNames::EVENT_LEVELPART_ACTIVE, Callback<>(this, &GoolerSlotControl::ActiveLevelPart));
}

GoolerSlot* GoolerSlotControl::SlotAt(int slotNo) const {
  // The range is checked before indexing; an empty handle in range is logged just like a bad
  // index.
  GoolerSlot* s = slotNo >= 0 && slotNo < static_cast<int>(GoolerSlots.size()) ? GoolerSlots[static_cast<size_t>(slotNo)].Get()
                                                                              : nullptr;
  if (!s) engine::Log::Error("GoolerSlotControl: no slot widget {} ({} widgets)", slotNo, GoolerSlots.size());
  return s;
}

void GoolerSlotControl::AddWeapon(int slotNo, LootObject lootObject, int level) {
  if (GoolerSlot* s = SlotAt(slotNo)) s->AddWeapon(lootObject, level);
}

void GoolerSlotControl::LevelUp(int slotNo, int weaponLevel) {
  if (GoolerSlot* s = SlotAt(slotNo)) s->LevelUp(weaponLevel);
}

void GoolerSlotControl::Show() {
  if (engine::Animator* a = _animator.Get()) a->SetBool("Show", true);
}

void GoolerSlotControl::Hide() {
  if (engine::Animator* a = _animator.Get()) a->SetBool("Show", false);
}

void GoolerSlotControl::ActiveLevelPart() {
  ILevelPart* part = IStageControl::Instance().CurrentLevelPart();
  // No current part counts as a reason to hide.
  if (part && part->IsRestPart() && part->partType() != PartType::StartPart) Show();
  else Hide();
}

void GoolerSlotControl::RemoveAllWeapon() {
  IsLevelFinish = true;
  // Locked slots past maxSlime are left out, and RemoveWeapon itself ignores slots without a
  // weapon.
  for (int i = 0; i < maxSlime && i < static_cast<int>(GoolerSlots.size()); ++i)
    if (GoolerSlot* s = GoolerSlots[static_cast<size_t>(i)].Get()) s->RemoveWeapon();
}

}  // namespace game
