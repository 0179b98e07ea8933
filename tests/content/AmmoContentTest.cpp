// The shipped ammunition of the hub's defence: every feeding zone hears the hero's or the
// robot's layer and calls its handlers, the box template flies down onto its receiver at a
// pace that never stops, the robot can carry, sits on a layer of its own and can stand inside
// every zone it walks to, and the mesh joins its parking place to each of them.
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/BaseTriggerNew.h"
#include "game/base/defence/AmmoTrigger.h"
#include "game/base/defence/FlyAmmoBox.h"
#include "game/base/defence/IDefenceTower.h"
#include "game/base/defence/MainBaseArmorzone.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneReload.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/ui/hud/world/HudUIAmmo.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace {

float Flat(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The zone of `layer` that holds `point` deepest, and how far inside its edge the point lies.
float DepthInZones(const std::vector<game::AmmoTrigger*>& zones, int layer, const engine::Vec3& point) {
  float best = -1e9f;
  for (game::AmmoTrigger* z : zones) {
    if (z->layerMask != layer) continue;
    auto* s = z->object().GetComponent<engine::SphereCollider>();
    if (!s) continue;
    const engine::Vec3 centre = z->transform().position() + z->transform().rotation() * (s->center() * z->transform().lossyScale());
    best = std::max(best, s->radius() * z->transform().lossyScale().x - Flat(centre, point));
  }
  return best;
}

TEST(AmmoContent, TheDepotTheBoxesAndTheRobotAreBoundReachableAndWalkable) {
  testing_support::GameHarness game;
  game.store().SetInt("StageLevel", 25);
  auto run = game.NewRun();
  run->LoadScene("Mainbase");
  run->Step(2);
  EXPECT_EQ(run->log().Errors(), 0);
  game::MainEnemyContainer* defence = game::MainEnemyContainer::Instance();
  ASSERT_NE(defence, nullptr);
  const int player = engine::Layers::kPlayer;
  const int bot = engine::Layers::NameToLayer("ReloadBot");
  ASSERT_GT(bot, 0);
  EXPECT_NE(bot, player);

  // Zones: each hears the hero or the robot and is bound both ways; the depot has one of each.
  const std::vector<game::AmmoTrigger*> zones = defence->object().GetComponentsInChildren<game::AmmoTrigger>(true);
  for (game::AmmoTrigger* z : zones) {
    SCOPED_TRACE(z->transform().Path());
    EXPECT_TRUE(z->layerMask == player || z->layerMask == bot) << z->layerMask;
    EXPECT_FALSE(z->Triggered.empty());
    EXPECT_FALSE(z->TriggerOff.empty());
    ASSERT_NE(z->object().GetComponent<engine::SphereCollider>(), nullptr);
    EXPECT_TRUE(z->object().GetComponent<engine::SphereCollider>()->isTrigger());
  }
  auto* depot = defence->GetComponentInChildren<game::MainBaseArmorzone>(true);
  ASSERT_NE(depot, nullptr);
  std::set<std::string> depotCalls;
  std::vector<game::AmmoTrigger*> depotZones;
  depot->object().GetComponents(depotZones);
  for (auto* z : depotZones)
    for (const auto* calls : {&z->Triggered, &z->TriggerOff})
      for (const engine::UiCall& c : *calls) depotCalls.insert(std::to_string(z->layerMask) + ":" + c.message);
  EXPECT_EQ(depotCalls, (std::set<std::string>{"8:OnTriggeredArmorzone", "8:OnTriggerOffArmorzone",
                                               std::to_string(bot) + ":OnTriggeredArmorzoneBOT",
                                               std::to_string(bot) + ":OnTriggerOffArmorzoneBOT"}));

  // The box: an inactive template whose arc ends where it began, at a pace above 0 throughout.
  EXPECT_GT(defence->f_AmmoInterval, 0);
  ASSERT_GE(defence->lis_AmmoBox.size(), 1u);
  for (const auto& p : defence->lis_AmmoBox) EXPECT_NE(p.Get(), nullptr);
  game::FlyAmmoBox* box = defence->ammoBoxModel.Get();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->object().activeSelf());
  EXPECT_NEAR(box->_curve.Evaluate(0), 0, 1e-6);
  EXPECT_NEAR(box->_curve.Evaluate(1), 0, 1e-6);
  for (int i = 0; i <= 100; ++i) EXPECT_GT(box->_curveSpeed.Evaluate(static_cast<float>(i) / 100) * box->b_Speed, 0) << i;
  EXPECT_GT(box->b_CurrentSpeed, 0);

  // The robot.
  auto* robot = defence->GetComponentInChildren<game::MainSceneReload>(true);
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(defence->mainSceneReload.Get(), robot);
  EXPECT_GT(robot->i_MaxAmmoCount, 0);
  EXPECT_EQ(robot->i_WorkTime, 1200);
  EXPECT_EQ(robot->object().layer(), bot);
  ASSERT_NE(robot->rig.Get(), nullptr);
  EXPECT_TRUE(robot->rig->isKinematic());
  ASSERT_NE(robot->NavMesh.Get(), nullptr);
  ASSERT_NE(robot->hudUIAmmo.Get(), nullptr);
  EXPECT_EQ(robot->hudUIAmmo->followTrans.Get(), &robot->transform());
  for (auto* o : {robot->go_ads.Get(), robot->go_wait.Get(), robot->go_time.Get()}) EXPECT_NE(o, nullptr);
  ASSERT_NE(robot->tx_time.Get(), nullptr);
  for (auto* s : {robot->sCollider.Get(), robot->sCollider2.Get()}) {
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isTrigger());
    EXPECT_NE(s->object().layer(), player);
    EXPECT_NE(s->object().layer(), bot);  // its own zones would hear the spheres
  }
  auto* restart = robot->object().GetComponent<game::BaseTriggerNew>();
  ASSERT_NE(restart, nullptr);
  ASSERT_EQ(restart->Triggered.size(), 1u);
  EXPECT_EQ(restart->Triggered[0].message, "AdsTime");
  EXPECT_EQ(restart->Triggered[0].target.Get(), &robot->object());
  ASSERT_NE(robot->tran_StartPoint.Get(), nullptr);
  EXPECT_EQ(robot->transform().parent(), robot->tran_StartPoint.Get());

  // Every goal lies inside a zone of the robot's layer by more than the robot stops short.
  ASSERT_NE(robot->tran_AmmoDepot.Get(), nullptr);
  std::vector<engine::Transform*> goals = {robot->tran_AmmoDepot.Get()};
  for (const auto& t : defence->torwes)
    if (t && t->FeedPoint()) goals.push_back(t->FeedPoint());
  const float stopping = robot->NavMesh->stoppingDistance;
  const engine::Vec3 park = robot->tran_StartPoint->position();
  for (engine::Transform* g : goals) {
    SCOPED_TRACE(g->Path());
    EXPECT_GT(DepthInZones(zones, bot, g->position()), stopping + robot->NavMesh->radius * 0.5f);
    EXPECT_TRUE(engine::NavMesh::HasCompletePath(park, g->position()));
    EXPECT_TRUE(engine::NavMesh::HasCompletePath(robot->tran_AmmoDepot->position(), g->position()));
  }

  // The hero carries its counter below its parent, and the defence found it there.
  game::PlayerBase* hero = game::PlayerContainer::Instance()->MasterPlayer.Get();
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(defence->hudUIAmmo.Get(), nullptr);
  EXPECT_TRUE(defence->hudUIAmmo->transform().IsChildOf(*hero->transform().parent()));
  EXPECT_EQ(defence->hudUIAmmo->followTrans.Get(), &hero->transform());
  EXPECT_EQ(run->log().Errors(), 0);
}

}  // namespace
