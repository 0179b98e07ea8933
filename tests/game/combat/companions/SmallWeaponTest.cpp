// The small weapons on their own: the real-time cooldown, the damage bonus and its rounding,
// and the melee blade's hits.
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/SmallMeleeWeapon.h"
#include "game/combat/companions/SmallWeaponBase.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/support/combat/CompanionWorld.h"

#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::CompanionWorld;
using testing_support::CompanionWorldOptions;
using testing_support::HitDummy;

namespace {

// Checks weapon rules apart from the companions, in worlds that Arena builds without a slot
// container. CountingWeapon swaps the attack for a note of the real time, so the cooldown and
// pause handling of the base class can be watched alone. BonusHero does the same for damage,
// supplying a bonus that the test sets. The blade test uses the shipped claw instead and moves a
// dummy in and out of its reach.
struct CountingWeapon : SmallWeaponBase {
  std::vector<double> attacks;  // real time of each
  void RealAttack() override { attacks.push_back(world().time().realtimeSinceStartup()); }
};

// A hero that only answers its damage bonus.
struct BonusHero : PlayerBase, IGloobPlayer {
  // A fraction of the weapon's damage: 0.5 adds half, 1 doubles it.
  float bonus = 0;
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
  float GetDamageBonus() const override { return bonus; }
};

std::unique_ptr<CompanionWorld> Arena() {
  CompanionWorldOptions o;
  o.withContainer = false;
  return std::make_unique<CompanionWorld>(o);
}

TEST(SmallWeapon, AttacksEveryCooldownOfRealTimeWhateverTheTimeScale) {
  for (float scale : {1.0f, 0.2f}) {
    SCOPED_TRACE(scale);
    auto w = Arena();
    auto* weapon = w->world().CreateObject("Weapon")->AddComponent<CountingWeapon>();
    weapon->cooldown = 2;
    // Longer ago than the cooldown, so the first attack falls on the first frame.
    weapon->LastAttackTime = -10;
    QuindleUtils::TimeScale(scale);
    for (int frame = 0; frame < 610; ++frame) {  // ten seconds and a little
      weapon->Attack();
      w->Step();
    }
    // 610 frames are about 10.17 s, with room for attacks near 0, 2, 4, 6, 8 and 10 s. Were the
    // cooldown on scaled time, scale 0.2 would leave only about 2 s and far fewer attacks.
    ASSERT_EQ(weapon->attacks.size(), 6u);
    for (size_t i = 1; i < weapon->attacks.size(); ++i) {
      const double gap = weapon->attacks[i] - weapon->attacks[i - 1];
      EXPECT_GE(gap, 2.0 - 1e-9);
      EXPECT_LE(gap, 2.0 + 1.0 / 60 + 1e-9);  // the first frame at or past the cooldown
    }
    QuindleUtils::ResetTimeScale();
  }
}

TEST(SmallWeapon, NoAttackStartsWhilePaused) {
  auto w = Arena();
  auto* weapon = w->world().CreateObject("Weapon")->AddComponent<CountingWeapon>();
  weapon->LastAttackTime = -10;
  GameManager::Instance()->GamePause();
  // The weapon is ready, so only the pause holds it back. No frame passes before the resume
  // either, so the pause alone explains the difference.
  weapon->Attack();
  EXPECT_TRUE(weapon->attacks.empty());
  GameManager::Instance()->GameResume();
  weapon->Attack();
  EXPECT_EQ(weapon->attacks.size(), 1u);
}

// The products ending in a half show the rounding: 3 and 7 with bonus 0.5 give 4.5 and 10.5, dealt
// as 4 and 10, while 5 and 9 give 7.5 and 13.5, dealt as 8 and 14. Rounding halves up would deal 5
// and 11 for the first two.
TEST(SmallWeapon, TheHerosBonusIsAddedAndHalvesRoundToEven) {
  auto w = Arena();
  EXPECT_EQ(SmallWeaponBase::BonusDamage(5), 5);  // no hero: no bonus
  auto* hero = w->world().CreateObject("Hero", &w->player->transform())->AddComponent<BonusHero>();
  // BonusDamage is static and is handed no hero, so the bonus has to be reached through the player
  // container.
  w->player->MasterPlayer = hero;
  struct Case {
    float dmg, bonus;
    int dealt;
  } cases[] = {{5, 0.5f, 8}, {5, 0.1f, 6}, {5, 0, 5}, {3, 0.5f, 4}, {7, 0.5f, 10}, {9, 0.5f, 14}, {4, 1, 8}};
  for (const Case& c : cases) {
    hero->bonus = c.bonus;
    EXPECT_EQ(SmallWeaponBase::BonusDamage(c.dmg), c.dealt) << c.dmg << " + " << c.bonus;
  }
}

TEST(SmallWeapon, TheBladeHitsAnEnemyOnEveryEntry) {
  auto w = Arena();
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab("Prefabs/Weapon/SmallWeapon/Smallweapon_claw_lv1");
  ASSERT_NE(go, nullptr);
  auto* blade = go->GetComponent<SmallMeleeWeapon>();
  ASSERT_NE(blade, nullptr);
  go->transform().SetPosition({0, 0, 0});
  // The blade reaches from 0.2 to 2.2 ahead at 0.7 high.
  HitDummy* enemy = w->AddEnemy({0, 0, 30});
  // A body on another layer never counts, even with a health.
  engine::SceneObject* friendly = w->world().CreateObject("Friendly");
  friendly->AddComponent<engine::BoxCollider>();
  auto* friendHealth = friendly->AddComponent<HitDummy>();
  // Within the blade's reach for the whole test, so a missing layer check would show up as hits
  // here.
  friendly->transform().SetPosition({0, 0.7f, 1.2f});
  const engine::Vec3 inside{0, 0, 1.2f}, outside{0, 0, 30};
  for (int pass = 0; pass < 2; ++pass) {
    enemy->transform().SetPosition(inside);
    w->Step(3);  // stays inside: one hit
    enemy->transform().SetPosition(outside);
    // The steps outside let the contact end, so the second pass counts as a new entry. Two passes
    // of three frames inside must give 2 hits, not 6.
    w->Step(2);
  }
  ASSERT_EQ(enemy->hits.size(), 2u);
  EXPECT_TRUE(friendHealth->hits.empty());
  const HitBoxData& hit = enemy->hits[0];
  EXPECT_EQ(hit.dmg, 6);
  EXPECT_EQ(hit.damageType, DamageType::Melee);
  EXPECT_TRUE(hit.isSmallWeapon);
  EXPECT_FALSE(hit.killSlowMotion);
  EXPECT_EQ(hit.hitBackDistance, 0);
  EXPECT_EQ(hit.screenShake, 0);
  EXPECT_NEAR(glm::length(hit.direction), 1, 1e-5f);
  // The enemy stands ahead of the blade on +z, so the hit has to push away from the blade and not
  // back towards it.
  EXPECT_GT(hit.direction.z, 0.9f);
}

}  // namespace
