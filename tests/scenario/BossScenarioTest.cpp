// Each boss in a boss part against the hero, who walks up to it with the stick and hits it
// through its collider: the boss wakes, fights in its bands, rises through its phases, its
// summons land and wake, and its death drops the key, kills the rest and finishes the stage
// once.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/IHealth.h"
#include "game/enemies/bosses/BossBase.h"
#include "tests/support/combat/KindStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using engine::Vec3;
using game::BossBase;
using S = game::BossBase::BossBaseState;
using testing_support::KindStage;

TEST(BossScenario, EachBossFightsRisesThroughItsPhasesAndItsDeathClearsThePartOnce) {
  const game::RoleType roles[] = {game::RoleType::Frankenstein, game::RoleType::Gorvan, game::RoleType::ScareHouse,
                                  game::RoleType::Pumpkin};
  for (game::RoleType role : roles) {
    SCOPED_TRACE(game::EnumName(role));
    KindStage s;
    s.part->isBossPart = true;
    auto* boss = s.Spawn<BossBase>(role, {0, 0, 14}, 180);
    ASSERT_NE(boss, nullptr);
    s.PlaceHero({0, 0, 0});
    s.Activate();
    EXPECT_TRUE(s.part->isBossPart);
    EXPECT_EQ(s.bossActiveEvents, 1);
    s.StepSeconds(0.5);
    EXPECT_NE(boss->BossState(), S::Start);

    // The hero walks up to the boss.
    s.stick().Hold({0, 80});
    s.StepSeconds(1.2);
    s.stick().LetGo();
    EXPECT_GT(s.HeroTrans().position().z, 3);

    // It fights for a while, hit through its collider every 2.5 s; its states and phases move on.
    engine::Collider* collider = boss->GetComponent<engine::Collider>();
    ASSERT_NE(collider, nullptr);
    game::IHealth* health = game::IHealth::Find(*collider);
    ASSERT_EQ(health, boss);
    std::set<S> seen;
    const int max = boss->MaxHp();
    int hits = 0;
    engine::Ref<BossBase> alive(boss);
    for (int frame = 0; frame < 60 * 30; ++frame) {
      const int hpBefore = boss->CurrentHp();
      const S stBefore = boss->BossState();
      s.Step();
      ASSERT_TRUE(alive) << "gone at frame " << frame << " hp " << hpBefore << " state " << static_cast<int>(stBefore);
      seen.insert(boss->BossState());
      if (frame % 150 == 149 && boss->CurrentHp() > max / 5 && !boss->IsInvincible()) {
        game::HitBoxData hit;
        hit.dmg = max / 5;
        hit.damageType = game::DamageType::Melee;
        hit.direction = glm::normalize(boss->transform().position() - s.HeroTrans().position() + Vec3(0.001f, 0, 0));
        hit.hitBackDistance = 0.5f;
        health->TakeDamage(hit);
        ++hits;
      }
    }
    EXPECT_GE(hits, 4);
    EXPECT_EQ(boss->Phase(), BossBase::BossPhase::Phase3);
    EXPECT_EQ(boss->moveSpeed, boss->fastSpeed);
    EXPECT_TRUE(seen.count(S::Attack));
    EXPECT_TRUE(seen.count(S::Idle) || seen.count(S::Moving));

    // Summoning bosses have had their summons land and wake.
    std::vector<game::EnemyBase*> summons;
    for (const auto& e : s.container->aliveEnemyList)
      if (e && e.Get() != boss) summons.push_back(e.Get());
    if (role != game::RoleType::Pumpkin) {
      ASSERT_FALSE(summons.empty());
      // The last ones may still be in the air.
      EXPECT_TRUE(s.world().StepUntil([&] {
        return std::any_of(s.container->aliveEnemyList.begin(), s.container->aliveEnemyList.end(),
                           [&](const auto& e) { return e && e.Get() != boss && e->IsActive() && e->IsSpawnEnemy(); });
      }, 60 * 8));
      summons.clear();
      for (const auto& e : s.container->aliveEnemyList)
        if (e && e.Get() != boss) summons.push_back(e.Get());
    }

    // The killing hit.
    s.world().StepUntil([&] { return !boss->IsInvincible(); }, 60 * 10);
    game::HitBoxData last;
    last.dmg = max;
    last.damageType = game::DamageType::Melee;
    health->TakeDamage(last);
    EXPECT_TRUE(boss->IsDead());
    for (game::EnemyBase* e : summons) EXPECT_TRUE(e->IsDead());
    EXPECT_TRUE(std::any_of(s.loot->throws.begin(), s.loot->throws.end(),
                            [](const auto& t) { return t.loot == game::LootObject::Key; }));
    s.StepSeconds(3);
    EXPECT_TRUE(s.container->aliveEnemyList.empty());
    EXPECT_EQ(s.part->levelClearCount, 1);
    EXPECT_EQ(s.stageManager->hideAllWallCount, 1);
  }
}
