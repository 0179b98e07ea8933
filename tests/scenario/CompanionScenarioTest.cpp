// The hero in the Survive stage with three companion slots, the shield and the drone: the
// companions come with the scene (two with the weapons their slots saved), a picked pistol
// arms the third, which walks to an enemy and hurts it; a second pistol makes it level 2; the
// shield takes a hit; the drone fires; the close button throws the pistol away.
#include "game/combat/bullets/BulletPool.h"
#include "game/combat/companions/SmallWeaponBase.h"
#include "game/combat/companions/SonSlime.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/combat/skills/SkillControl.h"
#include "game/combat/skills/SkillShield.h"
#include "game/combat/skills/SkillWing.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/hud/companions/GoolerSlot.h"
#include "game/ui/hud/companions/GoolerSlotControl.h"
#include "tests/support/combat/BulletLog.h"
#include "tests/support/combat/SwallowStage.h"
#include "tests/support/UiDriver.h"

#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vec3;

namespace {

TEST(CompanionScenario, CompanionsArmFightLevelUpAndThrowTheirWeaponsAway) {
  testing_support::EnemyStage::Options o;
  o.scene = "SurviveStage";
  o.mode = GameType::SurviveStage;
  testing_support::SwallowStage s(o);
  engine::World& w = s.engineWorld();

  // The farm has reached level 7 (three slots, the shield and the drone); slots 1 and 2 saved
  // weapons. The skills of the scene are counted as the scene starts.
  engine::Prefs::SetInt("MergeTopLevel", 7);
  engine::Prefs::SetInt("SonSlimeSlot_1", 1);
  engine::Prefs::SetInt("SonSlimeSlot_2", 2);
  GameData::ResetInstance();
  GameData::Instance().CurrentGameType = GameType::SurviveStage;
  if (SkillControl* old = SkillControl::Instance()) w.Destroy(&old->object());
  SkillControl::Instance()->LoadSkill();
  ASSERT_EQ(SkillControl::Instance()->GetSlotNumber(), 3);

  w.CreateObject("NavSurface")->AddComponent<engine::NavMeshSurface>();
  engine::SceneObject* floor = w.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({80, 1, 80});
  floor->AddComponent<engine::NavMeshSource>();
  ASSERT_TRUE(w.FindObjectOfType<engine::NavMeshSurface>()->BuildNavMesh());
  engine::SceneObject* c = QuindleUtils::InstantiatePrefab("Prefabs/AllItem/Player/SonSlimeContainer");
  ASSERT_NE(c, nullptr);
  SonSlimeContainer& sons = *c->GetComponent<SonSlimeContainer>();
  testing_support::UiDriver ui(s.world());
  BulletPool::SetEnabled(false);
  testing_support::BulletLog shots(w);

  // Companions come with the scene.
  s.StepSeconds(0.8);
  ASSERT_EQ(sons.m_followItems.size(), 3u);
  EXPECT_EQ(sons.currentSlotNumber, 2);
  SonSlime* third = dynamic_cast<SonSlime*>(sons.m_followItems[0].Get());
  ASSERT_NE(third, nullptr);
  EXPECT_FALSE(third->haveWeapon);
  EXPECT_TRUE(dynamic_cast<SonSlime*>(sons.m_followItems[2].Get())->haveWeapon);

  // An enemy ahead; the part wakes.
  EnemyBase* enemy = s.EnemyAt(0, 8, RoleType::Soldier, 5000);
  s.Activate();

  // A picked pistol arms the free companion, which goes for the enemy and hurts it.
  ASSERT_TRUE(sons.CanLootSmallWeapon(LootObject::Pistol));
  sons.AddWeaponFollower(LootObject::Pistol, 1);
  EXPECT_EQ(third->LootObject, LootObject::Pistol);
  const int before = enemy->CurrentHp();
  for (int f = 0; f < 300; ++f) {
    s.Step();
    shots.Scan();
  }
  EXPECT_EQ(third->targetEnemy.Get(), static_cast<IEnemy*>(enemy));
  EXPECT_LE(glm::length(third->transform().position() - enemy->transform().position()), third->attackRange);
  EXPECT_LT(enemy->CurrentHp(), before);
  int pistolShots = 0;
  for (const auto& shot : shots.shots) pistolShots += shot.data.damage == 6 && shot.data.startSpeed == 0;
  EXPECT_GT(pistolShots, 0);

  // The drone fired at it too.
  auto* drone = dynamic_cast<SkillWing*>(SkillControl::Instance()->skillDict[SkillType::Wing].Get());
  ASSERT_NE(drone, nullptr);
  int droneShots = 0;
  for (const auto& shot : shots.shots) droneShots += shot.data.damage == drone->dmg && shot.data.startSpeed == drone->bulletSpeed;
  EXPECT_GT(droneShots, 0);

  // A second pistol, with no slot free, makes it level 2.
  ASSERT_FALSE(sons.CheckEmptySlot());
  sons.AddWeaponFollower(LootObject::Pistol, 1);
  EXPECT_EQ(third->GetWeaponLevel(), 2);
  GoolerSlot& slot = *sons.GoolerSlotControl->GoolerSlots[0];
  EXPECT_TRUE(slot.starList[1]->activeSelf());

  // The shield takes a hit in place of the hero.
  auto* shield = dynamic_cast<SkillShield*>(SkillControl::Instance()->skillDict[SkillType::Shield].Get());
  ASSERT_NE(shield, nullptr);
  const int hp = s.hero->CurrentHp();
  const int layers = shield->currentShieldNumber;
  s.hero->TakeDamage(testing_support::EnemyStage::Hit(10));
  EXPECT_EQ(s.hero->CurrentHp(), hp);
  EXPECT_EQ(shield->currentShieldNumber, layers - 1);

  // The close button throws the pistol off; the slot is free again.
  s.StepSeconds(0.6);
  engine::Ref<SmallWeaponBase> pistol = third->_smallWeaponBase;
  ASSERT_TRUE(pistol);
  ui.Click("SonSlimeContainer/SlotCanvas/Bar/Slot0/Equip/Close");
  EXPECT_FALSE(third->haveWeapon);
  EXPECT_TRUE(sons.CheckEmptySlot());
  ASSERT_NE(pistol->transform().parent(), &third->transform());  // flying off on its own
  s.StepSeconds(1.2);
  EXPECT_FALSE(pistol);  // gone where it landed
  BulletPool::SetEnabled(true);
}

}  // namespace
