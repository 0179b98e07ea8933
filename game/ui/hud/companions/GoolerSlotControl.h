#pragma once
// The companion slot bar on the stage screen: a slot widget per companion weapon slot
// (GameConfig::weaponSlimeMaxCount of them), the open ones showing their companion and its
// weapon, the rest locked. It slides in on a stage's rest parts and out elsewhere. The
// companion container tells it what changed.
//
//   bar->AddWeapon(slot, LootObject::Pistol, 1);
//   bar->LevelUp(slot, 2);
#include "game/data/types/GameConstant.h"

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Animator;
}

namespace game {

class GoolerSlot;

class GoolerSlotControl : public engine::Component {
 public:
  std::vector<engine::Ref<GoolerSlot>> GoolerSlots;  // in slot order
  engine::Ref<engine::Animator> _animator;           // bool "Show"
  int maxSlime = 0;
  int slotMax = 5;
  bool IsLevelFinish = false;

  void AddWeapon(int slotNo, LootObject lootObject, int level);
  void LevelUp(int slotNo, int weaponLevel);
  void Show();
  void Hide();
  // On "EVENT_LEVELPART_ACTIVE": shown on a rest part that is not the start part.
  void ActiveLevelPart();
  void RemoveAllWeapon();

  void Start() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<GoolerSlotControl>& f);

 private:
  void RowStart();
  // The widget of `slotNo`, or none (logged).
  GoolerSlot* SlotAt(int slotNo) const;
  bool listening_ = false;
};

}  // namespace game
