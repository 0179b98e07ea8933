/*
 * Prepares the companion scene in two steps. Awake writes the slot level, so the count is in place
 * before Start switches the game to Playing and queues the arming, which hands the listed weapons
 * to the container.
 */
#include "game/combat/companions/CompanionDemo.h"

#include "game/combat/companions/SonSlimeContainer.h"
#include "game/combat/skills/SkillControl.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

static const bool kCompanionDemoReg = engine::RegisterComponent<CompanionDemo>("CompanionDemo");

void CompanionDemo::Awake() {
  // The slot skill's level for this scene: the level whose count opens `slotCount` slots.
  if (SkillControl* skills = SkillControl::Instance()) skills->skillLevelDict[SkillType::Slot] = slotCount;
}

void CompanionDemo::Start() {
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Playing);
  // Tied to this object; the container is looked up when the delay ends.
  QuindleUtils::DelayAction(
      [this] {
        SonSlimeContainer* c = SonSlimeContainer::Instance();
        if (!c) return;
        for (const DemoWeapon& w : weapons) c->AddWeaponToSlot(w.slot, w.lootObject, w.level);
      },
      armAfter, &object());
}

}  // namespace game
