#pragma once
// The scene's companion weapon slots: which companion holds which small weapon, the rules by
// which a picked-up weapon fills a slot, raises one or merges two, loading the companions
// with the scene, and the count of kills since the last small-weapon drop. The slot bar
// shows what changes.
//
//   SonSlimeContainer* c = SonSlimeContainer::Instance();  // none when the scene has none
//   if (!c->CanLootSmallWeapon(kind)) c->CheckAutoMergeWeapon();
//   if (c->CanLootSmallWeapon(kind)) c->AddWeaponFollower(kind, 1);
//
// The slots are walked in ascending order; their number is fixed when the container is made.
#include "game/combat/companions/ISonSlimeContainer.h"
#include "game/data/types/GameConstant.h"

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <map>
#include <vector>

namespace game {

class GoolerSlotControl;
class HostageBase;
class PlayerFollowGroup;
class SonSlime;

class SonSlimeContainer : public engine::Component, public ISonSlimeContainer {
 public:
  engine::Ref<PlayerFollowGroup> FollowGroup;
  std::vector<engine::Ref<HostageBase>> m_followItems;  // index = slot number
  engine::Ref<game::GoolerSlotControl> GoolerSlotControl;
  int MaxSlotNumber = 0;
  int currentSlotNumber = 0;
  std::map<int, engine::Ref<SonSlime>> slotWeaponLevelDict;  // none: the slot is empty
  int CurrentKillNumberBeforeDrop = 0;

  // The container of the loaded scenes; none when there is none (never made here).
  static SonSlimeContainer* Instance();

  void AddWeaponSlime(HostageBase* slime) override;
  int GetCurrentKillNumberBeforeDrop() const override { return CurrentKillNumberBeforeDrop; }
  void SetCurrentKillNumberBeforeDrop(int count) override { CurrentKillNumberBeforeDrop = count; }
  bool HaveSlot() const { return MaxSlotNumber > 0; }
  bool CheckEmptySlot() const { return currentSlotNumber < MaxSlotNumber; }
  // A slot is free, or one holds `kind` at level 4 or lower.
  bool CanLootSmallWeapon(LootObject kind) const;
  // The kinds held below level 5, once each, in slot order.
  std::vector<LootObject> GetSmallWeaponTypes() const;
  // Merges the first pair of slots that hold the same kind below the top level, if any.
  void CheckAutoMergeWeapon();
  // A picked-up weapon: into the first free slot at level 1, else a level more for the
  // lowest slot of that kind.
  void AddWeaponFollower(LootObject kind, int level);
  // A weapon card: a level more for the lowest slot of that kind, else the first free slot.
  void AddWeaponOrLevelUp(LootObject kind, int level);
  // Straight into `slot` (a weapon already there is thrown away).
  void AddWeaponToSlot(int slot, LootObject kind, int weaponLevel);
  // The slot's companion drops its weapon and the slot is free.
  void RemoveWeaponFollower(int slot, bool quickHide);
  void LoadSonSlimes();
  void LoadDefaultSlimeWeapons();

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  static void Fields(engine::FieldList<SonSlimeContainer>& f);

 private:
  // The companion of `slot` in m_followItems, or none (logged).
  SonSlime* CompanionOf(int slot) const;
  // The filled slot holding `kind` with the lowest level (the first on a tie), or -1.
  int LowestSlotOf(LootObject kind) const;
  int FirstEmptySlot() const;
  void EquipEmptySlot(LootObject kind);
  void LevelUpSlot(int slot);
  game::GoolerSlotControl* Bar() const { return GoolerSlotControl.Get(); }
};

}  // namespace game
