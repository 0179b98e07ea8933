/*
 * Picks a dying enemy's loot from the active scene and the game mode, and hands it to the loot
 * control. Throw does the choosing: the stage scenes go to ThrowStageDrop, Crazy mode to
 * ThrowCrazyDrop, and the learning scene is served directly. The weapon counter lives in the son
 * slime container, so it carries over from one kill to the next.
 */
#include "game/enemies/EnemyDrop.h"

#include "engine/core/World.h"
#include "game/combat/companions/ISonSlimeContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/ILootControl.h"
#include "game/stages/IStageManager.h"

namespace game {

namespace {

// Resources of one weighted draw; false when the draw gave none.
bool ThrowResources(const engine::Vec3& pos, int resLevel, engine::Random& random) {
  GameConfig::ResDropWeight e = GameConfig::Instance().GetDropRes(random);
  if (e.lootObject == LootObject::None) return false;
  ILootControl::Instance().ThrowRes(e.lootObject, pos, e.DropCount(resLevel));
  return true;
}

void ThrowStageDrop(const EnemyDrop::Dying& d, GameType mode, engine::Random& random) {
  ILootControl& loot = ILootControl::Instance();
  if (d.isBoss) {
    loot.ThrowItem(LootObject::Key, d.position);
    return;
  }
  ThrowResources(d.position, d.resLevel, random);
  bool weaponThrown = false;
  if (mode == GameType::MainStage) {
    ISonSlimeContainer& sons = ISonSlimeContainer::Instance();
    const int k = sons.GetCurrentKillNumberBeforeDrop();
    sons.SetCurrentKillNumberBeforeDrop(k + 1);
    // The count is read before this kill is added: with DropSmallWeaponCount at 5, five kills
    // without a weapon make the sixth draw one that may not come up empty.
    const bool noEmpty = k >= GameConfig::Instance().DropSmallWeaponCount;
    LootObject w = SmallWeaponSO::Instance().GetRandomLootByStageLevel(IStageManager::Instance().GetCurrentStageLevel(), noEmpty);
    if (w != LootObject::None) {
      // Overwrites the increment above, so the count towards a sure weapon starts over.
      sons.SetCurrentKillNumberBeforeDrop(0);
      loot.ThrowWeapon(w, d.position);
      weaponThrown = true;
    }
  }
  if (!weaponThrown) {
    LootObject item = GameConfig::Instance().GetDropItem(random).lootObject;
    if (item != LootObject::None) loot.ThrowItem(item, d.position);
  }
}

void ThrowCrazyDrop(const EnemyDrop::Dying& d, engine::Random& random) {
  if (d.isCrazyStageBoss) return;
  // An empty resource draw ends the whole drop, a boss's weapon box included.
  if (!ThrowResources(d.position, d.resLevel, random)) return;
  ILootControl& loot = ILootControl::Instance();
  if (d.isBoss) {
    loot.ThrowWeaponBox(d.position);
    return;
  }
  LootObject item = GameConfig::Instance().GetDropItem(random).lootObject;
  // A clock is discarded, not redrawn, so such a kill gives no item.
  if (item == LootObject::Clock) item = LootObject::None;
  if (random.Range(0, 100) <= 10 && item != LootObject::None) loot.ThrowItem(item, d.position);
}

}  // namespace

void EnemyDrop::Throw(const Dying& d) {
  engine::World* world = engine::World::Current();
  if (!world) return;
  engine::Random& random = world->random();
  const std::string& scene = world->scenes().activeSceneName();
  const GameType mode = GameData::Instance().CurrentGameType;
  // A released or inactive body fails this test but may still get the Crazy drop below.
  if ((scene == "MainStage" || scene == "SurviveStage") && d.objectActive && !d.isCancelControl) {
    ThrowStageDrop(d, mode, random);
    return;
  }
  if (mode == GameType::CrazyStage) {
    ThrowCrazyDrop(d, random);
    return;
  }
  if (scene == "LearningScene" && !d.isCancelControl)
    ILootControl::Instance().ThrowRes(LootObject::Diamond, d.position, QuindleUtils::RandomInt(1, 3));
}

}  // namespace game
