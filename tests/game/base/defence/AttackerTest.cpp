// One attacker under the towers' fire: the number shown, health, the order of the callbacks,
// damage over time, two lethal hits in one frame, hits after death, and a push into a wall.
#include "tests/game/base/defence/DefenceWorld.h"

#include "engine/core/Layers.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "game/base/defence/RunGirlMainBase.h"
#include "game/enemies/DeadRagdoll.h"
#include "game/framework/sound/FeedbackPlayer.h"

namespace defence_test {
namespace {

using game::FeedbackPlayer;
using game::MainSceneEnemy;

class AttackerTest : public DefenceWorldTest {
 protected:
  MainSceneEnemy* Make(const engine::Vec3& at, int hp) {
    engine::SceneObject* root = (*run)->Instantiate("Prefabs/MainBase/Enemy/MainEnemy_Zombie", at, engine::math::Identity());
    EXPECT_NE(root, nullptr);
    MainSceneEnemy* e = root ? root->GetComponentInChildren<MainSceneEnemy>(true) : nullptr;
    if (e) {
      e->SetHp(hp, 1);
      e->SetTarget(at + engine::Vec3(-6, 0, 0));
    }
    return e;
  }
  static game::HitBoxData Hit(int dmg, game::DamageType type = game::DamageType::Bullet) {
    game::HitBoxData h;
    h.dmg = dmg;
    h.damageType = type;
    h.direction = {0, 0, 1};
    h.hitBackDistance = 2;
    return h;
  }
  int Corpses() {
    int n = 0;
    for (game::DeadRagdoll* d : (*run)->FindObjectsOfType<game::DeadRagdoll>(true)) n += !d->destroyed();
    return n;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const FeedbackPlayer::Play& p : FeedbackPlayer::Played())
      if (p.kind == FeedbackPlayer::Play::Kind::FloatingText) out.push_back(p.value);
    return out;
  }
  int FeedbackPlays(const std::string& player) {
    int n = 0;
    for (const FeedbackPlayer::Play& p : FeedbackPlayer::Played()) n += p.kind == FeedbackPlayer::Play::Kind::Feedbacks && p.player == player;
    return n;
  }
};

TEST_F(AttackerTest, ALethalHitShowsWhatWasLeftAndTheKillComesBeforeTheHit) {
  OpenDefence();
  defence->OnTriggeredKillSlider();
  MainSceneEnemy* e = Make({25, 0, 3}, 12);
  ASSERT_NE(e, nullptr);
  run->Step();
  FeedbackPlayer::ClearPlayed();
  std::vector<std::string> order;
  e->ED_OnEnemyKill += game::Callback<MainSceneEnemy*>(defence, [&](MainSceneEnemy*) { order.push_back("kill"); });
  e->ED_OnEnemyHit += game::Callback<float>(defence, [&](float f) { order.push_back("hit " + std::to_string(f)); });
  const int before = Corpses();
  e->TakeDamage(Hit(30), game::GradesType::TowerC, 1);
  // A second lethal hit in the same frame, and any later one, change nothing.
  e->TakeDamage(Hit(30), game::GradesType::TowerC, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{"-12"});
  EXPECT_EQ(e->Hp, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"kill", "hit 0.000000"}));
  EXPECT_EQ(Corpses(), before + 1);
  EXPECT_EQ(FeedbackPlays("TowerC"), 1);
  EXPECT_EQ(FeedbackPlays("TowerA"), 0);
  run->Step();
  EXPECT_TRUE(defence->lis_enemyMainScenes.empty() || defence->lis_enemyMainScenes[0].Get() != e);
}

TEST_F(AttackerTest, DamageOverTimeHurtsWithoutFeedbackAndNoNumbersOutsideTheKillSlider) {
  OpenDefence();
  MainSceneEnemy* e = Make({25, 0, 3}, 20);
  ASSERT_NE(e, nullptr);
  run->Step();
  FeedbackPlayer::ClearPlayed();
  e->TakeDamage(Hit(5, game::DamageType::Dot), game::GradesType::TowerD, 1);
  EXPECT_EQ(e->Hp, 15);
  EXPECT_EQ(FeedbackPlays("Hit"), 0);
  EXPECT_TRUE(Texts().empty());
  e->TakeDamage(Hit(5), game::GradesType::TowerD, 1);
  EXPECT_EQ(FeedbackPlays("Hit"), 1);
  EXPECT_EQ(FeedbackPlays("TowerD"), 2);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(AttackerTest, APushIntoAWallStaysOnTheMesh) {
  OpenDefence();
  // A wall across the ground just north of the attacker.
  engine::SceneObject* wall = (*run)->CreateObject("Wall");
  wall->SetLayer(engine::Layers::kWall);
  wall->transform().SetPosition({25, 1, 5});
  wall->AddComponent<engine::BoxCollider>()->SetSize({8, 2, 1});
  wall->AddComponent<engine::NavMeshSource>()->area = engine::NavMesh::kNotWalkable;
  engine::NavMesh::Build();
  MainSceneEnemy* e = Make({25, 0, 4}, 100);
  ASSERT_NE(e, nullptr);
  run->Step(2);
  game::HitBoxData h = Hit(1);
  h.direction = {0, 0, 3};
  e->TakeDamage(h, game::GradesType::TowerA, 1);
  EXPECT_LT(e->transform().position().z, 4.6f);
  EXPECT_TRUE(e->NavMesh->isOnNavMesh());
  // Walking resumes after the hit.
  EXPECT_TRUE(e->b_CanMove);
}

TEST_F(AttackerTest, TowersAimAtTheNearestInSightAndShareOnlyBossesOnceMoreThanThreeRun) {
  OpenDefence();
  // Only this test's attackers run.
  waves->InActive();
  (*run)->FindObjectOfType<game::RunGirlMainBase>()->InActive();
  const engine::Vec3 aim{20, 1.5f, 3};
  std::vector<MainSceneEnemy*> es;
  for (float x : {30.f, 26.f, 24.f, 28.f, 32.f}) {
    MainSceneEnemy* e = Make({x, 0, 3 + (x - 24) * 1.5f}, 50);
    ASSERT_NE(e, nullptr);
    es.push_back(e);
  }
  // The asking tower's own body stands around the aim point: it never blocks its sight.
  engine::SceneObject* tower = (*run)->CreateObject("Tower");
  tower->transform().SetPosition(aim);
  tower->AddComponent<engine::BoxCollider>()->SetSize({1, 3, 1});
  run->Step(2);
  for (MainSceneEnemy* e : es) e->NavMesh->SetIsStopped(true);
  run->Step();
  defence->CleanAllEnemyKill();
  for (MainSceneEnemy* e : es) defence->AddEnemy(e);
  EXPECT_EQ(defence->GetEnemy(aim, 40, tower), es[2]);
  EXPECT_EQ(defence->GetEnemy(aim, 40, tower), es[1]);  // five run: the aimed-at one is passed over
  EXPECT_EQ(defence->GetEnemy(aim, 5, tower), nullptr);  // out of range
  // A wall between the tower and the nearest free one: the next one in sight is taken.
  engine::SceneObject* wall = (*run)->CreateObject("Wall");
  wall->transform().SetPosition({27, 1, 8});
  wall->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 3, 1});
  run->Step();
  EXPECT_EQ(defence->GetEnemy(aim, 40, tower), es[0]);
  // A boss may be shared by every tower.
  es[0]->b_Boss = true;
  for (MainSceneEnemy* e : es) e->b_Aim = true;
  EXPECT_EQ(defence->GetEnemy(aim, 40, tower), es[0]);
}

}  // namespace
}  // namespace defence_test
