// Tower bullets and their pool: hit counts, one sweep meeting two attackers, an attacker met
// again, corpses, walls, life in real time, and the pool's lists by name.
#include "tests/game/base/defence/TowerWorld.h"

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"

namespace defence_test {
namespace {

using game::BulletTower;
using game::MainEnemyPool;
using game::MainSceneEnemy;

// The last part of the path, BulletTowerD, is the key under which the pool files these bullets;
// the pool tests below look them up by it.
constexpr const char* kBulletD = "Prefabs/MainBase/Bullet/BulletTowerD";
constexpr float kHeight = 1.2f;

class BulletTowerTest : public TowerWorldTest {
 protected:
  MainEnemyPool* pool = nullptr;

  // A fatal failure here makes gtest skip the test body, so the tests use the pool without
  // checking it.
  void SetUp() override {
    TowerWorldTest::SetUp();
    ASSERT_NE(OpenTowers(25), nullptr);
    pool = (*run)->FindObjectOfType<MainEnemyPool>();
    ASSERT_NE(pool, nullptr);
  }
  // A bullet flying east along z = 3 from x, at the attackers' aim height.
  BulletTower* Shoot(float x, float speed, int hits, int damage = 7) {
    // The pool may hand back a bullet that has flown before, so hit count, damage, life and pose
    // are all set again before Fire.
    engine::SceneObject* go = pool->CreatPool(engine::PrefabRef{kBulletD});
    BulletTower* b = go ? go->GetComponent<BulletTower>() : nullptr;
    if (!b) return nullptr;
    b->i_TriggerCount = hits;
    b->i_damge = damage;
    b->f_liveTime = 10;
    go->transform().SetPositionAndRotation({x, kHeight, 3}, engine::math::LookRotation({1, 0, 0}));
    b->Fire(speed);
    return b;
  }
  // The result keeps the order of xs, which the expected lists and the es[i] below rely on.
  std::vector<MainSceneEnemy*> Line(std::initializer_list<float> xs) {
    std::vector<MainSceneEnemy*> out;
    for (float x : xs) out.push_back(Attacker({x, 0, 3}));
    run->Step();
    return out;
  }
  // Health missing from the maximum, in the order given: 0 means never hurt, 7 is one hit at the
  // default damage.
  static std::vector<int> Lost(const std::vector<MainSceneEnemy*>& es) {
    std::vector<int> out;
    for (MainSceneEnemy* e : es) out.push_back(e->MaxHp - e->Hp);
    return out;
  }
};

TEST_F(BulletTowerTest, ABulletStopsAtItsHitCountAndDamagesOnlyWhatItMetBefore) {
  struct Case {
    int hits;
    std::vector<int> lost;
  };
  for (const Case& c : {Case{1, {7, 0, 0, 0}}, Case{3, {7, 7, 7, 0}}}) {
    auto es = Line({24, 27, 30, 33});
    BulletTower* b = Shoot(21, 20, c.hits);
    ASSERT_NE(b, nullptr);
    // At speed 20 the bullet could cover 24 units, from 21 to 45, well past the last attacker at
    // 33. What goes unhurt is therefore spared by the hit count and not by distance.
    run->StepSeconds(1.2);
    EXPECT_EQ(Lost(es), c.lost) << c.hits << " hits";
    EXPECT_FALSE(b->b_CanHit);
    EXPECT_EQ(b->startSpeed, 0);
    EXPECT_FALSE(b->go_modle->activeSelf());
    for (MainSceneEnemy* e : es) (*run)->Destroy(&e->transform().parent()->object());
    // A spent bullet lingers for a second before it is switched off, so this wait lets it finish
    // before the next case.
    run->StepSeconds(1.1);
  }
}

TEST_F(BulletTowerTest, OneSweepMeetingTwoHurtsTheFirstReturnedOnly) {
  // Side by side within one physics step's stretch of a fast bullet.
  auto es = Line({25, 25.9f});
  // With physics steps of 0.02 s, speed 60 sweeps 1.2 units at a time, more than the 0.9 between
  // the two attackers.
  ASSERT_NE(Shoot(23, 60, 1), nullptr);
  run->StepSeconds(0.5);
  EXPECT_EQ(Lost(es), (std::vector<int>{7, 0}));
}

TEST_F(BulletTowerTest, AnAttackerMetAgainInALaterStepIsNotHitAgainAndACorpseSpendsNoHit) {
  auto es = Line({25, 28});
  // Slow: each sweep covers a tenth of a unit, so the first attacker is met step after step.
  ASSERT_NE(Shoot(23, 5, 3), nullptr);
  es[1]->b_die = true;  // dying: its collider is still there this frame
  // Ten units of flight, from 23 to 33, pass both attackers. Three hits were allowed, so a single
  // loss of 7 shows that repeated contact does not count again.
  run->StepSeconds(2);
  EXPECT_EQ(Lost(es), (std::vector<int>{7, 0}));

  es[1]->b_die = false;
  auto more = Line({31});
  // Now the corpse stands at 25, the revived attacker at 28 and the newcomer at 31. The single hit
  // must pass the first, land on the second and never reach the third.
  es[0]->b_die = true;
  BulletTower* b = Shoot(23, 20, 1);
  run->StepSeconds(1);
  EXPECT_EQ(es[1]->MaxHp - es[1]->Hp, 7) << "the corpse in front took nothing and cost no hit";
  EXPECT_EQ(Lost(more), (std::vector<int>{0}));
  EXPECT_FALSE(b->b_CanHit);
}

TEST_F(BulletTowerTest, AWallStopsABullet) {
  auto es = Line({30});
  engine::SceneObject* wall = (*run)->CreateObject("Wall");
  wall->SetLayer(engine::Layers::NameToLayer("Wall"));
  wall->transform().SetPosition({26, 1, 3});
  // The wall spans x 25.85 to 26.15 and is tall and wide enough to cross the bullet's line,
  // between the muzzle at 22 and the attacker at 30.
  wall->AddComponent<engine::BoxCollider>()->SetSize({0.3f, 3, 3});
  run->Step();
  BulletTower* b = Shoot(22, 20, 1);
  run->StepSeconds(1);
  EXPECT_EQ(Lost(es), (std::vector<int>{0}));
  EXPECT_FALSE(b->b_CanHit);
  EXPECT_LT(b->transform().position().x, 26.5f);
}

TEST_F(BulletTowerTest, APausedBulletDoesNotMoveButItsLifeRunsOutAndThePoolReissuesItByName) {
  BulletTower* b = Shoot(22, 20, 1);
  ASSERT_NE(b, nullptr);
  // Shoot has already fired with a life of 10 seconds, so the shorter life is set and the bullet
  // fired again.
  b->f_liveTime = 0.5f;
  b->Fire(20);
  (*run)->time().SetTimeScale(0);
  run->StepSeconds(0.6);
  EXPECT_FLOAT_EQ(b->transform().position().x, 22);
  EXPECT_FALSE(b->b_CanHit);
  EXPECT_TRUE(b->object().activeSelf()) << "it lingers a second, unseen";
  // 1.7 seconds have now passed in all, beyond the 0.5 of life plus the second of lingering.
  run->StepSeconds(1.1);
  EXPECT_FALSE(b->object().activeSelf());
  EXPECT_EQ(pool->WaitingCount("BulletTowerD"), 1);
  (*run)->time().SetTimeScale(1);
  EXPECT_EQ(pool->CreatPool(engine::PrefabRef{kBulletD}), &b->object());
  EXPECT_TRUE(b->object().activeSelf());
  EXPECT_EQ(pool->WaitingCount("BulletTowerD"), 0);
  EXPECT_EQ(b->object().name(), "BulletTowerD");
}

TEST_F(BulletTowerTest, ABulletRecycledTwiceIsListedOnceAndADestroyedOneIsNeverHandedOut) {
  BulletTower* b = Shoot(22, 0, 1);
  BulletTower* c = Shoot(22, 0, 1);
  ASSERT_NE(b, c);
  pool->RecyclePool(&b->object());
  // The second return is delayed and comes due within the half second stepped below, when the
  // bullet is already waiting; the list must then hold two entries, not three.
  pool->RecyclePool(&b->object(), 0.2f);
  pool->RecyclePool(&c->object());
  run->StepSeconds(0.5);
  EXPECT_EQ(pool->dic_Pool["BulletTowerD"].size(), 2u);
  (*run)->Destroy(&b->object());
  run->Step();
  EXPECT_EQ(pool->CreatPool(engine::PrefabRef{kBulletD}), &c->object());
  // The only live bullet waiting was just handed out, so the pool has to build a new one, parented
  // to itself.
  engine::SceneObject* fresh = pool->CreatPool(engine::PrefabRef{kBulletD});
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, &c->object());
  EXPECT_EQ(fresh->transform().parent(), &pool->transform());
}

}  // namespace
}  // namespace defence_test
