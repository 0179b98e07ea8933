// Offered enemy bodies: placing them from the stage's row (none on stage 1, none past the
// names), and taking one: the hero swallows it on foot, a steered body hands control over,
// a trigger serves once, and the analytics name the kind.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiTypes.h"
#include "game/base/BaseTrigger.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/enemies/EnemyBase.h"
#include "game/framework/analytics/AnalyticsSink.h"
#include "game/stages/offered/AdEnemyHolder.h"
#include "game/stages/offered/IOfferedEnemyStage.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using game::AdEnemyHolder;
using game::EnemyBase;

// Puts a fake stage behind the interface that the enemy holder asks for its stage number and enemy
// names, then checks which bodies the holder places and what taking one does to the hero. SetUp
// registers the fake before a holder exists. A test changes the fake's fields first and then calls
// MakeHolder or instantiates the shipped group, because the holder reads them when it starts.
// Bodies are taken with GetAdEnemy, which counts from 1, while the holder's lists count from 0.
struct FakeStage : engine::Component, game::IOfferedEnemyStage {
  int stageNo = 2;
  // Names separated by commas, one for each stand point to be filled.
  std::string kinds = "Soldier,Zombie";
  bool hasRow = true;
  void Awake() override { game::SeamSlot<game::IOfferedEnemyStage>::Register(this); }
  int CurrentStageNo() const override { return stageNo; }
  bool GetAdCharacter(std::string& out) const override {
    // The names are handed out even without a row, so NoRowPlacesNothing shows that the return
    // value alone decides.
    out = kinds;
    return hasRow;
  }
};

struct OfferedEnemyTest : ::testing::Test {
  testing_support::SwallowStage s;
  FakeStage* stage = nullptr;
  SceneObject* group = nullptr;
  SceneObject* beside = nullptr;  // another object of the holder's group
  AdEnemyHolder* holder = nullptr;

  void SetUp() override { stage = s.engineWorld().CreateObject("Stage")->AddComponent<FakeStage>(); }

  // A holder with `points` stand points 4 apart, 6 ahead of the hero, each with a trigger
  // that has a "tips_hp" child. Starts on the next frame.
  void MakeHolder(int points) {
    engine::World& w = s.engineWorld();
    group = w.CreateObject("AdEnemyGroup");
    beside = w.CreateObject("Sign", &group->transform());
    SceneObject* h = w.CreateObject("AdEnemyHolder", &group->transform());
    holder = h->AddComponent<AdEnemyHolder>();
    for (int i = 0; i < points; ++i) {
      SceneObject* p = w.CreateObject("point", &group->transform());
      // Three points stand at x = -4, 0 and 4.
      p->transform().SetPosition({-4.0f + 4 * i, 0, 6});
      holder->standPoints.emplace_back(p);
      SceneObject* t = w.CreateObject("trigger", &group->transform());
      w.CreateObject("tips_hp", &t->transform());
      holder->triggers.emplace_back(t);
    }
    // The holder starts in this step, so its stand points and triggers have to be filled in by
    // now.
    s.Step();
  }
  // The index counts from 0: Offered(0) is the body taken by GetAdEnemy(1). It is valid only for
  // points that were given a body.
  EnemyBase* Offered(int i) { return holder->spawnEnemys[static_cast<size_t>(i)].Get(); }
};

// The holder and its siblings are switched off one by one, and their parent stays active.
TEST_F(OfferedEnemyTest, StageOneHidesTheWholeGroup) {
  stage->stageNo = 1;
  MakeHolder(2);
  EXPECT_TRUE(holder->spawnEnemys.empty());
  EXPECT_FALSE(beside->activeSelf());
  EXPECT_FALSE(holder->object().activeSelf());
  EXPECT_TRUE(group->activeSelf());
}

TEST_F(OfferedEnemyTest, PlacesTheRowsKindsIdleAtTheStandPointsAndLeavesTheRestEmpty) {
  MakeHolder(3);
  ASSERT_EQ(holder->spawnEnemys.size(), 2u);
  std::vector<game::RoleType> kinds;
  for (int i = 0; i < 2; ++i) {
    EnemyBase* e = Offered(i);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsAdEnemy());
    EXPECT_FALSE(e->IsActive());
    EXPECT_TRUE(e->object().transform().IsChildOf(holder->standPoints[static_cast<size_t>(i)]->transform()));
    kinds.push_back(e->roleType);
  }
  // Sorted because the test does not fix which kind stands at which point.
  std::sort(kinds.begin(), kinds.end());
  EXPECT_EQ(kinds, (std::vector<game::RoleType>{game::RoleType::Soldier, game::RoleType::Zombie}));
  // The hint is hidden on the third trigger too, although nobody stands there.
  for (const auto& t : holder->triggers) EXPECT_FALSE(t->transform().Find("tips_hp")->object().activeSelf());
  // The third stand point has nobody: its trigger does nothing.
  holder->GetAdEnemy(3);
  // Numbers run from 1 to 3 here, so 0 and 7 lie outside on either side and have to be ignored.
  holder->GetAdEnemy(0);
  holder->GetAdEnemy(7);
  EXPECT_TRUE(holder->triggers[2]->activeSelf());
  EXPECT_TRUE(s.hero->IsControl);
}

TEST_F(OfferedEnemyTest, NoRowPlacesNothing) {
  stage->hasRow = false;
  MakeHolder(2);
  EXPECT_TRUE(holder->spawnEnemys.empty());
  // Unlike stage 1, a missing row leaves the rest of the group visible.
  EXPECT_TRUE(beside->activeSelf());
}

TEST_F(OfferedEnemyTest, OnFootTheHeroSwallowsItThenABodyHandsControlOver) {
  // Both bodies are of one kind, so the name in the analytics is Soldier whichever of them stands
  // first.
  stage->kinds = "Soldier,Soldier";
  MakeHolder(2);
  s.Activate();
  s.Step();
  // Emptied after the hero is activated, so that the events checked below come from taking the
  // body.
  game::AnalyticsSink::Current().Clear();
  EnemyBase* first = Offered(0);
  holder->GetAdEnemy(1);
  EXPECT_TRUE(first->IsActive());
  EXPECT_FALSE(holder->triggers[0]->activeSelf());
  EXPECT_TRUE(first->IsControlled()) << "the swallow has begun";
  EXPECT_TRUE(s.hero->isInRest);
  const auto& events = game::AnalyticsSink::Current().events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "GetAdEnemy");
  const game::AnalyticsParams& p = events.back().parameters;
  ASSERT_TRUE(p.ContainsKey("enemy"));
  EXPECT_EQ(*p.Find("enemy"), game::AnalyticsValue(std::string("Soldier")));
  EXPECT_EQ(*p.Find("stage"), game::AnalyticsValue(2));

  holder->GetAdEnemy(1);  // served once
  // Long enough for the swallow to finish, after which the hero steers the body.
  s.StepSeconds(1.5);
  engine::Ref<game::PlayerBase> body = s.Slave();
  ASSERT_TRUE(body);
  EXPECT_EQ(s.players->ControlledPlayerBase.Get(), body.Get());

  EnemyBase* second = Offered(1);
  holder->GetAdEnemy(2);
  s.Step();
  EXPECT_TRUE(second->IsControlled());
  EXPECT_NE(s.Slave(), body.Get()) << "control moved straight to the second body";
  // The reference turns false if the first body has been destroyed by now. If it still exists, it
  // has to be at rest.
  if (body) {
    EXPECT_TRUE(body->isInRest);
  }
}

}  // namespace

namespace {

// The shipped group: each ring in front of a stand point takes that point's body when it fires.
using engine::Vec3;

// The middle ring is used because a number off by one in either direction would wake a neighbour,
// and both neighbours are checked.
TEST_F(OfferedEnemyTest, TheShippedGroupsRingsTakeTheirOwnStandPointsBody) {
  stage->kinds = "Soldier,Zombie,Tank";
  SceneObject* g = s.engineWorld().Instantiate("Prefabs/Stage/Offered/AdEnemyGroup", Vec3(0, 0, 8), engine::Quat(1, 0, 0, 0));
  ASSERT_NE(g, nullptr);
  s.Step();
  holder = g->GetComponentInChildren<AdEnemyHolder>();
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->spawnEnemys.size(), 3u);
  ASSERT_EQ(holder->triggers.size(), 3u);
  s.Activate();
  s.Step();
  auto* ring = holder->triggers[1]->GetComponent<game::BaseTrigger>();
  ASSERT_NE(ring, nullptr);
  // Runs the calls stored on the ring in the prefab, with nobody walking into it, so this tests
  // the shipped wiring and not only GetAdEnemy.
  engine::InvokeCalls(ring->Triggered, {});
  EXPECT_TRUE(Offered(1)->IsActive());
  EXPECT_FALSE(Offered(0)->IsActive());
  EXPECT_FALSE(Offered(2)->IsActive());
  EXPECT_FALSE(holder->triggers[1]->activeSelf());
}

}  // namespace
