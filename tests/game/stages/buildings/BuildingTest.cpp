// Destructible buildings on real physics: how many hits a fragment takes, when a group flies
// apart, fragments falling when their support goes, the easy-break collapse on a touch, a
// sweep that knocks only its own building's fragments, and a hit before the broken model is
// made.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/data/types/GameConstant.h"
#include "game/stages/buildings/Building.h"
#include "game/stages/buildings/FullBuilding.h"
#include "game/stages/buildings/ShatterMain.h"
#include "game/stages/buildings/ShatterPart.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;
using engine::Vec3;
using game::Building;
using game::GameConstant;
using game::ShatterMain;
using game::ShatterPart;

constexpr int kShatter = GameConstant::LayerMask_Shatter;

// A building at `at`: "full" (a 6 m box on "Breakable"), and "part" standing on a slab on the
// "Shatter" layer. Fragments are 1 m cubes placed by their bottom centre.
struct House {
  testing_support::TestWorld& tw;
  SceneObject* root = nullptr;
  SceneObject* part = nullptr;
  Building* building = nullptr;

  House(testing_support::TestWorld& w, Vec3 at, bool easyBreak = false) : tw(w) {
    root = tw.Create("House");
    root->transform().SetPosition(at);
    SceneObject* full = tw.Create("full", &root->transform());
    full->SetLayer(GameConstant::LayerMask_Breakable);
    auto* box = full->AddComponent<engine::BoxCollider>();
    box->SetSize(Vec3(6));
    box->SetCenter({0, 3, 0});
    box->SetIsTrigger(true);
    part = tw.Create("part", &root->transform());
    SceneObject* slab = tw.Create("slab", &root->transform());
    slab->SetLayer(kShatter);
    slab->transform().SetLocalPosition({0, 0.1f, 0});
    slab->AddComponent<engine::BoxCollider>()->SetSize({12, 0.2f, 12});
    building = root->AddComponent<Building>();
    building->EasyBreak = easyBreak;
    full->AddComponent<game::FullBuilding>()->EasyBreak = easyBreak;  // finds the building on creation
  }

  ShatterMain* Group(const char* name = "group") {
    SceneObject* g = tw.Create(name, &part->transform());
    return g->AddComponent<ShatterMain>();
  }

  // Added while "part" is hidden, as in a built model; set up when it first shows.
  ShatterPart* Fragment(ShatterMain* group, Vec3 bottom, int life = 100) {
    SceneObject* f = tw.Create("fragment", &group->transform());
    f->SetLayer(kShatter);
    f->transform().SetLocalPosition(bottom + Vec3(0, 0.5f + 0.2f, 0));
    f->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    f->AddComponent<engine::BoxCollider>();
    auto* p = f->AddComponent<ShatterPart>();
    p->life = life;
    return p;
  }

  void Swap() {
    building->ChangeToPartBuilding();
    tw.Step(1);
  }
};

struct BuildingTest : ::testing::Test {
  testing_support::TestWorld tw;
  void SetUp() override { tw->time().SetFixedDeltaTime(0.02); }

  // Hits one fragment straight on and lets its hit sequence run to its end (one frame, two
  // physics steps).
  void Hit(ShatterPart* p) {
    const Vec3 at = p->transform().position();
    p->HitByRaycast(at, {0, 0, 1}, 0);
    tw.Step(4);
  }
};

TEST_F(BuildingTest, FragmentTakesHitsByItsLife) {
  struct Case {
    int life;
    std::vector<int> lifeAfterHits;  // the hit that leaves it at or below 0 knocks it loose
  };
  for (const Case& c : {Case{100, {-10}}, Case{250, {140, 30, -80}}}) {
    SCOPED_TRACE(c.life);
    House h(tw, {0, 0, 0});
    ShatterMain* g = h.Group();
    ShatterPart* p = h.Fragment(g, {0, 0, 0}, c.life);
    h.Fragment(g, {3, 0, 0});
    h.Fragment(g, {-3, 0, 0});
    h.Swap();
    for (size_t i = 0; i < c.lifeAfterHits.size(); ++i) {
      Hit(p);
      EXPECT_EQ(p->life, c.lifeAfterHits[i]);
      const bool last = i + 1 == c.lifeAfterHits.size();
      EXPECT_EQ(p->IsLoose(), last) << "after hit " << i + 1;
      EXPECT_EQ(p->rb->isKinematic(), !last);
    }
    tw->Destroy(h.root);
    tw.Step(1);
  }
}

TEST_F(BuildingTest, GroupFliesApartOnceItHasLostSixtyPercent) {
  struct Case {
    int fragments, brokenAtLoss;
  };
  for (const Case& c : {Case{10, 6}, Case{3, 2}}) {
    SCOPED_TRACE(c.fragments);
    House h(tw, {0, 0, 0});
    ShatterMain* g = h.Group();
    std::vector<ShatterPart*> parts;
    for (int i = 0; i < c.fragments; ++i) parts.push_back(h.Fragment(g, {-5.0f + 1.1f * i, 0, 0}));
    h.Swap();
    ASSERT_EQ(g->totalLife, c.fragments);
    ASSERT_EQ(h.building->mShatterMains.size(), 0u);  // gathered only after the start-up delay
    tw.StepSeconds(0.6);
    ASSERT_EQ(h.building->mShatterMains.size(), 1u);
    for (int loss = 1; loss <= c.brokenAtLoss; ++loss) {
      Hit(parts[loss - 1]);
      EXPECT_EQ(g->isBroken, loss == c.brokenAtLoss) << "loss " << loss;
    }
    for (ShatterPart* p : parts) EXPECT_TRUE(p->IsLoose());
    EXPECT_TRUE(h.building->mShatterMains.empty());
    tw->Destroy(h.root);
    tw.Step(1);
  }
}

TEST_F(BuildingTest, FragmentFallsWhenItsSupportGoes) {
  House h(tw, {0, 0, 0});
  ShatterMain* g = h.Group();
  ShatterPart* bottom = h.Fragment(g, {0, 0, 0});
  ShatterPart* top = h.Fragment(g, {0, 1, 0});
  for (int i = 0; i < 8; ++i) h.Fragment(g, {-4.0f + 1.1f * i, 0, 3});  // keeps the group whole
  h.Swap();
  Hit(bottom);
  ASSERT_TRUE(bottom->IsLoose());
  EXPECT_FALSE(top->IsLoose()) << "the support test waits 0.1 s";
  tw.StepSeconds(0.1);
  EXPECT_TRUE(top->IsLoose());
  EXPECT_EQ(g->life, 8);
  EXPECT_FALSE(g->isBroken);
  const Vec3 v = top->rb->velocity();
  EXPECT_LT(std::abs(v.x) + std::abs(v.z), 0.5f) << "it falls, it is not pushed";
}

TEST_F(BuildingTest, BottomRowFallsWithoutAShatterSupport) {
  House h(tw, {0, 0, 0});
  ShatterMain* g = h.Group();
  // On the slab, and hanging 2 m beside it over nothing but air.
  ShatterPart* hit = h.Fragment(g, {0, 0, 0});
  ShatterPart* onSlab = h.Fragment(g, {2, 0, 0});
  ShatterPart* over = h.Fragment(g, {8, 0, 0});
  for (int i = 0; i < 6; ++i) h.Fragment(g, {-5.0f + 0.1f, 0, -5.0f + 1.1f * i});
  h.Swap();
  Hit(hit);
  tw.StepSeconds(0.15);
  EXPECT_FALSE(onSlab->IsLoose());
  EXPECT_TRUE(over->IsLoose());
}

TEST_F(BuildingTest, EasyBreakCollapsesOnTheHerosTouchWithoutFlyingApart) {
  House h(tw, {0, 0, 0}, /*easyBreak=*/true);
  ShatterMain* a = h.Group("a");
  ShatterMain* b = h.Group("b");
  std::vector<ShatterPart*> parts;
  for (int i = 0; i < 4; ++i) parts.push_back(h.Fragment(i < 2 ? a : b, {-3.0f + 2 * i, 0, 0}));
  tw.StepSeconds(0.6);  // past the start-up delay

  SceneObject* hero = tw.Create("hero");
  hero->SetLayer(GameConstant::LayerMask_Player());
  hero->transform().SetPosition({0, 1, -10});
  hero->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  hero->AddComponent<engine::SphereCollider>();
  tw.Step(2);
  EXPECT_FALSE(h.part->activeSelf());
  hero->GetComponent<engine::Rigidbody>()->SetPosition({0, 1, -2.5f});
  tw.StepUntil([&] { return h.part->activeSelf(); }, 5);
  ASSERT_TRUE(h.part->activeSelf());
  EXPECT_FALSE(h.building->mFullBuilding->activeSelf());
  for (ShatterPart* p : parts) EXPECT_FALSE(p->IsLoose()) << "the collapse waits one frame";
  tw.Step(1);
  for (ShatterPart* p : parts) {
    EXPECT_TRUE(p->IsLoose());
    const Vec3 v = p->rb->velocity();
    EXPECT_LT(std::abs(v.x) + std::abs(v.z), 0.5f);
  }
  EXPECT_TRUE(a->isBroken && b->isBroken);
  EXPECT_EQ(a->life, 0);
}

TEST_F(BuildingTest, EnemyBulletsAndOtherLayersLeaveAnEasyBreakStanding) {
  House h(tw, {0, 0, 0}, true);
  tw.StepSeconds(0.6);
  SceneObject* rock = tw.Create("rock");
  rock->transform().SetPosition({0, 1, -2.5f});
  rock->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  rock->AddComponent<engine::SphereCollider>();
  tw.Step(3);
  EXPECT_FALSE(h.part->activeSelf());
}

TEST_F(BuildingTest, SweepKnocksOnlyItsOwnFragmentsAlongItsForward) {
  House a(tw, {0, 0, 0});
  a.root->transform().SetRotation(engine::math::Euler(0, 90, 0));  // forward is +X
  House b(tw, {3, 0, 0});
  ShatterPart* mine = a.Fragment(a.Group(), {1, 0, 0});
  ShatterPart* far = a.Fragment(a.Group("far"), {0, 0, -4});
  ShatterPart* theirs = b.Fragment(b.Group(), {-1, 0, 0});
  tw.StepSeconds(0.6);
  a.building->ChangeToPartBuildingWithRayCast({1.5f, 0.7f, -5}, 1.2f, {0, 0, 1}, 20, Vec3(20));
  tw.Step(4);
  EXPECT_TRUE(mine->IsLoose());
  EXPECT_GT(mine->rb->velocity().x, 0);
  EXPECT_FALSE(far->IsLoose()) << "outside the sweep";
  EXPECT_FALSE(theirs->IsLoose()) << "another building's fragment";
  EXPECT_FALSE(b.part->activeSelf());
}

TEST_F(BuildingTest, HitBeforeTheBrokenModelIsMadeMakesItAtOnce) {
  SceneObject* root = tw.Create("House");
  tw.Create("full", &root->transform());
  auto* building = root->AddComponent<Building>();
  building->partPrefabGo.path = "Prefabs/Stage/Building/Building_Tower_Part";
  building->ChangeToPartBuilding();  // before its first frame, well inside the delay
  SceneObject* part = building->mPartBuilding.Get();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->name(), "part");
  EXPECT_TRUE(part->activeSelf());
  EXPECT_FALSE(building->mFullBuilding->activeSelf());
  ASSERT_EQ(building->mShatterMains.size(), 3u);
  tw.StepSeconds(0.6);  // the start-up sequence makes no second one
  EXPECT_EQ(root->GetComponentsInChildren<ShatterMain>(true).size(), 3u);
}

}  // namespace
