#pragma once
// One slot of the companion slot bar: no companion, an unarmed companion, an armed one (its
// weapon's icon, one star for its level and a close button that throws the weapon away),
// or locked (a tap explains how to unlock more).
#include "game/data/types/GameConstant.h"

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {

class GoolerSlot : public engine::Component {
 public:
  static constexpr const char* kIconPath = "UI/Texture/UITexture/hud/Weaponicon/icon_Loot";

  engine::Ref<engine::SceneObject> noSlimeGo;
  engine::Ref<engine::SceneObject> haveSlimeGo;
  engine::Ref<engine::SceneObject> equipGo;
  engine::Ref<engine::SceneObject> lockGo;
  engine::Ref<engine::Image> weaponIconImage;
  std::vector<engine::Ref<engine::SceneObject>> starList;  // star k stands for level k + 1
  engine::Ref<engine::Button> closeButton;
  int slotNo = 0;

  // Unarmed companion; a slot already armed (its weapon came first) stays armed.
  void HaveSlime();
  void AddWeapon(LootObject lootObject, int level);
  void LevelUp(int weaponLevel);
  // The close button: an armed slot goes back to unarmed and its companion throws the weapon.
  void RemoveWeapon();
  void ShowLock();
  void OnLockClick();

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<GoolerSlot>& f);

 private:
  static void Show(const engine::Ref<engine::SceneObject>& look, bool on);
};

}  // namespace game
