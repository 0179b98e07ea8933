// Queries against a small fixture: spheres, boxes, a trigger and a wall along +X.
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayFan.h"
#include "engine/physics/RayPrimitives.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr float kTol = 2e-3f;

class QueryFixture : public ::testing::Test {
 protected:
  TestWorld tw;
  SphereCollider* origin = nullptr;   // r 1 at 0, Enemy
  SphereCollider* near5 = nullptr;    // r 0.5 at x 5, Enemy
  SphereCollider* trigger = nullptr;  // r 0.5 at x 7.5, Default, trigger
  SphereCollider* far10 = nullptr;    // r 0.5 at x 10, Default
  BoxCollider* box15 = nullptr;       // 1 m box at x 15, Enemy
  BoxCollider* wall = nullptr;        // 1 x 4 x 4 at x 20, Wall

  template <class C>
  C* Make(const char* name, Vec3 pos, int layer) {
    SceneObject* o = tw.Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    return o->AddComponent<C>();
  }

  void SetUp() override {
    tw.LoadScene("Queries", [](World&, Scene&) {});
    origin = Make<SphereCollider>("Origin", {0, 0, 0}, Layers::kEnemy);
    origin->SetRadius(1);
    near5 = Make<SphereCollider>("Near", {5, 0, 0}, Layers::kEnemy);
    trigger = Make<SphereCollider>("Trigger", {7.5f, 0, 0}, Layers::kDefault);
    trigger->SetIsTrigger(true);
    far10 = Make<SphereCollider>("Far", {10, 0, 0}, Layers::kDefault);
    box15 = Make<BoxCollider>("Box", {15, 0, 0}, Layers::kEnemy);
    wall = Make<BoxCollider>("Wall", {20, 0, 0}, Layers::kWall);
    wall->SetSize({1, 4, 4});
  }
};

TEST_F(QueryFixture, RaycastNearestHonoursMaskAndReportsPointNormalDistance) {
  struct Case {
    Vec3 from;
    uint32_t mask;
    Collider* expect;
    float distance;
    Vec3 point, normal;
  };
  const Case cases[] = {
      {{2, 0, 0}, kAllLayers, near5, 2.5f, {4.5f, 0, 0}, {-1, 0, 0}},
      {{2, 0, 0}, Layers::GetMask("Wall"), wall, 17.5f, {19.5f, 0, 0}, {-1, 0, 0}},
      {{6, 0, 0}, Layers::GetMask("Default"), trigger, 1.0f, {7, 0, 0}, {-1, 0, 0}},
      {{11, 0, 0}, Layers::GetMask("Enemy", "Wall"), box15, 3.5f, {14.5f, 0, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.from, {1, 0, 0}, hit, 100, c.mask)) << c.distance;
    EXPECT_EQ(hit.collider, c.expect) << c.distance;
    EXPECT_NEAR(hit.distance, c.distance, kTol);
    EXPECT_NEAR(glm::length(hit.point - c.point), 0, kTol);
    EXPECT_NEAR(glm::length(hit.normal - c.normal), 0, kTol);
  }
  // Out of reach, wrong mask, pointing away.
  EXPECT_FALSE(Physics::Raycast({2, 0, 0}, {1, 0, 0}, 2.0f));
  EXPECT_FALSE(Physics::Raycast({2, 0, 0}, {1, 0, 0}, 100, Layers::GetMask("Player")));
  EXPECT_FALSE(Physics::Raycast({25, 0, 0}, {1, 0, 0}, 100));
  // A ray starting inside a collider does not report it.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
  EXPECT_EQ(hit.collider, near5);
}

TEST_F(QueryFixture, RaycastAllIsOrderedByDistanceAndSkipsTriggersOnRequest) {
  auto all = Physics::RaycastAll({2, 0, 0}, {1, 0, 0}, 100);
  std::vector<Collider*> got;
  for (auto& h : all) got.push_back(h.collider);
  EXPECT_EQ(got, (std::vector<Collider*>{near5, trigger, far10, box15, wall}));
  for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distance, all[i].distance);

  auto solid = Physics::RaycastAll({2, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Ignore);
  EXPECT_EQ(solid.size(), 4u);
  Physics::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics::RaycastAll({2, 0, 0}, {1, 0, 0}, 100).size(), 4u);
  EXPECT_EQ(Physics::RaycastAll({2, 0, 0}, {1, 0, 0}, 100, kAllLayers, QueryTriggers::Collide).size(), 5u);
  Physics::SetQueriesHitTriggers(true);

  // A small buffer keeps the nearest.
  RaycastHit buf[2];
  ASSERT_EQ(Physics::RaycastNonAlloc({2, 0, 0}, {1, 0, 0}, buf, 2, 100), 2);
  EXPECT_EQ(buf[0].collider, near5);
  EXPECT_EQ(buf[1].collider, trigger);
}

TEST_F(QueryFixture, EqualDistancesComeInCreationOrder) {
  // Two identical spheres at the same spot; the later-created one enters the world first.
  SceneObject* a = tw->CreateObjectInactive("A");
  a->transform().SetPosition({0, 5, 0});
  auto* ca = a->AddComponent<SphereCollider>();
  SceneObject* b = tw->CreateObjectInactive("B");
  b->transform().SetPosition({0, 5, 0});
  auto* cb = b->AddComponent<SphereCollider>();
  b->SetActive(true);
  Physics::Raycast({0, 0, 0}, {0, 1, 0}, 100);  // builds B alone
  a->SetActive(true);
  auto hits = Physics::RaycastAll({0, 2, 0}, {0, 1, 0}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, ca);
  EXPECT_EQ(hits[1].collider, cb);
  auto over = Physics::OverlapSphere({0, 5, 0}, 0.1f);
  EXPECT_EQ(over, (std::vector<Collider*>{ca, cb}));
}

TEST_F(QueryFixture, SphereCastReportsStartInsideFirstThenByDistance) {
  auto hits = Physics::SphereCastAll({0, 0, 0}, 0.25f, {1, 0, 0}, 100, Layers::GetMask("Enemy"));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, origin);
  EXPECT_EQ(hits[0].distance, 0.0f);
  EXPECT_EQ(hits[0].point, Vec3(0));
  EXPECT_EQ(hits[1].collider, near5);
  EXPECT_NEAR(hits[1].distance, 5 - 0.5f - 0.25f, kTol);
  EXPECT_NEAR(glm::length(hits[1].point - Vec3(4.5f, 0, 0)), 0, kTol);
  EXPECT_NEAR(glm::length(hits[1].normal - Vec3(-1, 0, 0)), 0, kTol);
  EXPECT_EQ(hits[2].collider, box15);
  EXPECT_NEAR(hits[2].distance, 15 - 0.5f - 0.25f, 0.01f);

  // Passing beside a sphere within the radius still hits it; the trigger is reported unless skipped.
  auto side = Physics::SphereCastAll({6, 0.6f, 0}, 0.25f, {1, 0, 0}, 5);
  ASSERT_GE(side.size(), 2u);
  EXPECT_EQ(side[0].collider, trigger);
  EXPECT_EQ(side[1].collider, far10);
  auto noTrig = Physics::SphereCastAll({6, 0.6f, 0}, 0.25f, {1, 0, 0}, 5, kAllLayers, QueryTriggers::Ignore);
  ASSERT_EQ(noTrig.size(), 1u);
  EXPECT_EQ(noTrig[0].collider, far10);

  // Grazing the box's edge: the touch is on the rounded corner of the swept volume.
  auto edge = Physics::SphereCastAll({15.8f, 5, 0}, 0.5f, {0, -1, 0}, 10, Layers::GetMask("Enemy"));
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_NEAR(edge[0].distance, 4.1f, 1e-3f);
  EXPECT_NEAR(glm::length(edge[0].normal - Vec3(0.6f, 0.8f, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::length(edge[0].point - Vec3(15.5f, 0.5f, 0)), 0, 1e-3f);

  // Buffer of one: the start-inside hit wins.
  RaycastHit one;
  ASSERT_EQ(Physics::SphereCastNonAlloc({5, 0, 0}, 0.1f, {1, 0, 0}, &one, 1, 100), 1);
  EXPECT_EQ(one.collider, near5);
  EXPECT_EQ(one.distance, 0.0f);
}

TEST_F(QueryFixture, OverlapsFilterByMaskAndTriggerOption) {
  struct Case {
    Vec3 center;
    float radius;
    uint32_t mask;
    QueryTriggers triggers;
    size_t count;
  };
  const Case cases[] = {
      {{5, 0, 0}, 0.1f, kAllLayers, QueryTriggers::UseGlobal, 1},
      {{6.25f, 0, 0}, 1.0f, kAllLayers, QueryTriggers::UseGlobal, 2},    // near5 and the trigger
      {{6.25f, 0, 0}, 1.0f, kAllLayers, QueryTriggers::Ignore, 1},
      {{6.25f, 0, 0}, 1.0f, Layers::GetMask("Default"), QueryTriggers::UseGlobal, 1},
      {{3, 0, 0}, 0.5f, kAllLayers, QueryTriggers::UseGlobal, 0},
      {{0, 0, 0}, 30.0f, Layers::GetMask("Enemy"), QueryTriggers::UseGlobal, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers).size(), c.count) << c.center.x;

  auto all = Physics::OverlapSphere({0, 0, 0}, 30);
  EXPECT_EQ(all, (std::vector<Collider*>{origin, near5, trigger, far10, box15, wall}));
  Collider* buf[3];
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 30, buf, 3), 3);
  EXPECT_EQ(buf[2], trigger);

  // A box touching the wall only when rotated.
  EXPECT_TRUE(Physics::OverlapBox({18, 0, 0}, {1, 0.1f, 0.1f}).empty());
  Quat turned = math::AngleAxis(45, {0, 0, 1});
  EXPECT_TRUE(Physics::OverlapBox({18.2f, 0, 0}, {1.5f, 0.1f, 0.1f}, Quat(1, 0, 0, 0)).size() == 1);
  EXPECT_EQ(Physics::OverlapBox({18, 0, 0}, {1, 0.1f, 0.1f}, turned).size(), 0u);
  EXPECT_EQ(Physics::OverlapBox({18.8f, 1.2f, 0}, {1, 0.1f, 0.1f}, turned).size(), 1u);
}

TEST_F(QueryFixture, ClosestPointOnEachShape) {
  SceneObject* co = tw.Create("Capsule");
  co->transform().SetPosition({0, 10, 0});
  auto* cap = co->AddComponent<CapsuleCollider>();  // r 0.5, h 2 along Y: segment y 9.5..10.5
  SceneObject* mo = tw.Create("Mesh");
  auto* mesh = mo->AddComponent<MeshCollider>();
  mesh->SetMesh({{-1, -5, -1}, {1, -5, -1}, {0, -5, 1}}, {0, 1, 2});
  struct Case {
    Collider* c;
    Vec3 p, expect;
  };
  const Case cases[] = {
      {near5, {8, 0, 0}, {5.5f, 0, 0}},
      {near5, {5.1f, 0, 0}, {5.1f, 0, 0}},   // inside: the point itself
      {box15, {15, 3, 0.2f}, {15, 0.5f, 0.2f}},
      {box15, {17, 2, 0}, {15.5f, 0.5f, 0}},
      {cap, {2, 10.2f, 0}, {0.5f, 10.2f, 0}},
      {cap, {0, 20, 0}, {0, 11, 0}},
      {mesh, {0, 0, 0}, {0, -5, 0}},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(glm::length(Physics::ClosestPoint(c.p, *c.c) - c.expect), 0, 1e-4f) << c.c->object().name();

  // Rotated and scaled box.
  box15->transform().SetRotation(math::AngleAxis(90, {0, 1, 0}));
  box15->transform().SetLocalScale({4, 1, 1});  // long along world Z after the turn
  EXPECT_NEAR(glm::length(box15->ClosestPoint({15, 0, 5}) - Vec3(15, 0, 2)), 0, 1e-4f);
  Bounds b = box15->bounds();
  EXPECT_NEAR(b.extents.z, 2, 1e-4f);
  EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
}

TEST_F(QueryFixture, CompoundChildReportsItsColliderAndBody) {
  SceneObject* root = tw.Create("Body");
  root->transform().SetPosition({0, 0, 30});
  auto* rb = root->AddComponent<Rigidbody>();
  rb->SetIsKinematic(true);
  SceneObject* arm = tw.Create("Arm", &root->transform());
  arm->transform().SetLocalPosition({2, 0, 0});
  auto* armCol = arm->AddComponent<BoxCollider>();
  auto* rootCol = root->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2, 5, 30}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, armCol);
  EXPECT_EQ(hit.rigidbody(), rb);
  EXPECT_EQ(hit.transform(), &root->transform());
  ASSERT_TRUE(Physics::Raycast({0, 5, 30}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, rootCol);
  EXPECT_EQ(rb->colliders().size(), 2u);

  // Edited size applies at once.
  armCol->SetSize({1, 6, 1});
  ASSERT_TRUE(Physics::Raycast({2, 5, 30}, {0, -1, 0}, hit, 10));
  EXPECT_NEAR(hit.distance, 2, kTol);
  // Removing the body leaves the colliders static where they are.
  tw->Destroy(rb);
  tw.Step();
  ASSERT_TRUE(Physics::Raycast({2, 5, 30}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, armCol);
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

// Colliders switched off and on in turns (hit boxes at every swing) are built again in what
// others left behind: each still answers with its own shape, place and body.
TEST_F(QueryFixture, CollidersSwitchedOffAndOnInTurnsKeepTheirOwnShapes) {
  // A body whose one collider sits off its centre, a body of two colliders, a lone box.
  SceneObject* off = tw.Create("OffCentre");
  off->transform().SetPosition({0, 0, 40});
  auto* offBody = off->AddComponent<Rigidbody>();
  offBody->SetIsKinematic(true);
  auto* offCol = off->AddComponent<SphereCollider>();
  offCol->SetCenter({0, 0, 2});
  SceneObject* pair = tw.Create("Pair");
  pair->transform().SetPosition({10, 0, 40});
  auto* pairBody = pair->AddComponent<Rigidbody>();
  pairBody->SetIsKinematic(true);
  SceneObject* arm = tw.Create("Arm", &pair->transform());
  arm->transform().SetLocalPosition({2, 0, 0});
  auto* armCol = arm->AddComponent<BoxCollider>();
  auto* pairCol = pair->AddComponent<SphereCollider>();
  auto* lone = Make<BoxCollider>("Lone", {20, 0, 40}, Layers::kDefault);
  lone->SetSize({1, 3, 1});
  struct Probe {
    Collider* collider;
    Rigidbody* body;
    Vec3 from;
    float distance;  // down from y 5
  } probes[] = {{offCol, offBody, {0, 5, 42}, 4.5f}, {armCol, pairBody, {12, 5, 40}, 4.5f},
                {pairCol, pairBody, {10, 5, 40}, 4.5f}, {lone, nullptr, {20, 5, 40}, 3.5f}};
  for (int round = 0; round < 12; ++round) {
    Collider* toggled = probes[round % 4].collider;
    toggled->SetEnabled(false);
    tw.Step();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(probes[round % 4].from, {0, -1, 0}, hit, 10) && hit.collider == toggled) << round;
    toggled->SetEnabled(true);
    tw.Step();
    for (const Probe& p : probes) {
      SCOPED_TRACE(testing::Message() << "round " << round << " probe at x " << p.from.x);
      ASSERT_TRUE(Physics::Raycast(p.from, {0, -1, 0}, hit, 10));
      EXPECT_EQ(hit.collider, p.collider);
      EXPECT_EQ(hit.rigidbody(), p.body);
      EXPECT_NEAR(hit.distance, p.distance, kTol);
    }
  }
}

TEST_F(QueryFixture, MeshColliderIsHitAndRebuildable) {
  SceneObject* mo = tw.Create("Ground");
  mo->transform().SetPosition({0, -2, 40});
  auto* mesh = mo->AddComponent<MeshCollider>();
  mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 3, 40}, {0, -1, 0}, hit, 10));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 5, kTol);
  EXPECT_NEAR(std::abs(hit.normal.y), 1, kTol);
  auto swept = Physics::SphereCastAll({0, 3, 40}, 0.5f, {0, -1, 0}, 10);
  ASSERT_EQ(swept.size(), 1u);
  EXPECT_NEAR(swept[0].distance, 4.5f, 0.01f);
  auto inside = Physics::SphereCastAll({0, -1.8f, 40}, 0.5f, {1, 0, 0}, 1);
  ASSERT_EQ(inside.size(), 1u);
  EXPECT_EQ(inside[0].distance, 0.0f);
  EXPECT_EQ(Physics::OverlapSphere({0, -1.8f, 40}, 0.5f), (std::vector<Collider*>{mesh}));
  // Replaced by a mesh with a hole where the ray passes.
  mesh->SetMesh({{1, 0, -5}, {5, 0, -5}, {5, 0, 5}, {1, 0, 5}}, {0, 2, 1, 0, 3, 2});
  EXPECT_FALSE(Physics::Raycast({0, 3, 40}, {0, -1, 0}, 10));
  EXPECT_TRUE(Physics::Raycast({3, 3, 40}, {0, -1, 0}, 10));
  // Bad indices drop their triangle and say so.
  mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});
  EXPECT_TRUE(tw.log().ContainsError("bad indices"));
}

// Queries on layers that hold only a few colliders test those directly instead of walking the
// broadphase tree; both must find the same colliders. A crowd of 60 Enemy spheres keeps any
// query that includes Enemy on the tree, so the same query with and without Enemy, Enemy hits
// left out, compares the two.
TEST(QuerySparseLayers, FewCollidersFindWhatTheTreeFinds) {
  TestWorld tw;
  tw.LoadScene("Sparse", [](World&, Scene&) {});
  auto make = [&](const char* name, Vec3 pos, int layer) {
    SceneObject* o = tw.Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    return o;
  };
  for (int i = 0; i < 60; ++i)
    make("Crowd", {static_cast<float>(i % 10) * 3 - 13.5f, 0, static_cast<float>(i / 10) * 3 - 7.5f}, Layers::kEnemy)
        ->AddComponent<SphereCollider>()
        ->SetRadius(0.6f);
  auto* wallA = make("WallA", {0, 0, 12}, Layers::kWall)->AddComponent<BoxCollider>();
  wallA->SetSize({20, 3, 1});
  auto* wallB = make("WallB", {16, 0, 0}, Layers::kWall)->AddComponent<BoxCollider>();
  wallB->SetSize({1, 3, 20});
  auto* post = make("Post", {-4, 0, 4}, Layers::kObstacle)->AddComponent<CapsuleCollider>();
  post->SetRadius(0.5f);
  post->SetHeight(3);
  // One moving body whose colliders lie on two of the sparse layers: found once, not twice.
  SceneObject* hero = make("Hero", {3, 0, -3}, Layers::kPlayer);
  hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
  hero->AddComponent<SphereCollider>()->SetRadius(0.5f);
  SceneObject* shield = make("Shield", {4, 0, -3}, Layers::kObstacle);
  shield->transform().SetParent(&hero->transform());
  shield->AddComponent<BoxCollider>()->SetSize({0.4f, 1, 1});
  tw.Step();

  const uint32_t sparse = Layers::GetMask("Player", "Wall", "Obstacle");
  const uint32_t dense = sparse | Layers::GetMask("Enemy");
  auto withoutEnemies = [](std::vector<Collider*> v) {
    v.erase(std::remove_if(v.begin(), v.end(), [](Collider* c) { return c->object().layer() == Layers::kEnemy; }), v.end());
    return v;
  };
  auto colliders = [&](const std::vector<RaycastHit>& hits) {
    std::vector<Collider*> v;
    for (const RaycastHit& h : hits) v.push_back(h.collider);
    return v;
  };
  auto compare = [&](const char* what) {
    for (int k = 0; k < 36; ++k) {
      const float a = static_cast<float>(k) * 10 * math::kDeg2Rad;
      const Vec3 dir(std::sin(a), 0, std::cos(a));
      for (const Vec3 from : {Vec3(0, 0, 0), Vec3(-10, 0.5f, 6), Vec3(12, 0, -9)}) {
        auto few = Physics::RaycastAll(from, dir, 40, sparse);
        EXPECT_EQ(colliders(few), withoutEnemies(colliders(Physics::RaycastAll(from, dir, 40, dense)))) << what << " ray " << k;
        for (const RaycastHit& h : few) EXPECT_GT(h.distance, 0) << what;
        RaycastHit nearest;
        const bool hit = Physics::Raycast(from, dir, nearest, 40, sparse);
        EXPECT_EQ(hit, !few.empty()) << what << " ray " << k;
        if (hit) {
          EXPECT_EQ(nearest.collider, few[0].collider) << what << " ray " << k;
        }
        EXPECT_EQ(colliders(Physics::SphereCastAll(from, 0.8f, dir, 40, sparse)),
                  withoutEnemies(colliders(Physics::SphereCastAll(from, 0.8f, dir, 40, dense))))
            << what << " sweep " << k;
      }
      const Vec3 at = dir * 5.0f;
      EXPECT_EQ(Physics::OverlapSphere(at, 2.5f, sparse), withoutEnemies(Physics::OverlapSphere(at, 2.5f, dense)))
          << what << " overlap " << k;
    }
  };
  compare("as built");
  // The hero's shield appears once however many of its layers the query names.
  EXPECT_EQ(Physics::OverlapSphere({4, 0, -3}, 0.3f, sparse).size(), 1u);

  // Colliders that change layer, move or go away are followed.
  post->object().SetLayer(Layers::kEnemy);
  hero->transform().SetPosition({-6, 0, -1});
  tw.world().Destroy(&wallB->object());
  tw.Step();
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 40, sparse));
  EXPECT_FALSE(Physics::Raycast({-8, 0, 4}, {1, 0, 0}, 40, Layers::GetMask("Obstacle")));
  compare("after changes");
}

// A fan of rays from one origin (a vision cone) must answer what each ray cast alone answers,
// bit for bit: the same nearest collider, point, normal and distance, on sparse layers (tested
// collider by collider) and dense ones (the tree), with ties between abutting boxes, triggers
// and a compound body, and after the world changes under a fan already made.
TEST(QueryRayFan, EachRayAnswersWhatALoneRayAnswers) {
  TestWorld tw;
  tw.LoadScene("Fan", [](World&, Scene&) {});
  auto make = [&](const char* name, Vec3 pos, int layer) {
    SceneObject* o = tw.Create(name);
    o->SetLayer(layer);
    o->transform().SetPosition(pos);
    return o;
  };
  for (int i = 0; i < 40; ++i)
    make("Crowd", {static_cast<float>(i % 8) * 2.5f - 9, 0, static_cast<float>(i / 8) * 2.5f - 5}, Layers::kEnemy)
        ->AddComponent<SphereCollider>()
        ->SetRadius(0.5f);
  // Two wall blocks sharing a face: a ray along the seam meets both at one distance.
  make("WallA", {0, 0, 8}, Layers::kWall)->AddComponent<BoxCollider>()->SetSize({4, 3, 1});
  make("WallB", {4, 0, 8}, Layers::kWall)->AddComponent<BoxCollider>()->SetSize({4, 3, 1});
  SceneObject* turned = make("Turned", {-7, 0, 3}, Layers::kObstacle);
  turned->transform().SetEulerAngles({0, 30, 0});
  turned->AddComponent<BoxCollider>()->SetSize({3, 2, 0.5f});
  auto* post = make("Post", {-3, 0, -4}, Layers::kObstacle)->AddComponent<CapsuleCollider>();
  post->SetRadius(0.4f);
  post->SetHeight(2);
  SceneObject* leaning = make("Leaning", {-9, 1, -6}, Layers::kWall);
  leaning->transform().SetEulerAngles({25, 40, 10});
  leaning->AddComponent<CapsuleCollider>()->SetHeight(3);
  // A moving body of three shapes (a compound) beside the walls.
  SceneObject* cart = make("Cart", {6, 0, -6}, Layers::kObstacle);
  cart->transform().SetEulerAngles({0, -20, 0});
  cart->AddComponent<Rigidbody>()->SetIsKinematic(true);
  cart->AddComponent<BoxCollider>()->SetSize({2, 1, 1});
  SceneObject* wheel = make("Wheel", {7, 0, -5}, Layers::kObstacle);
  wheel->transform().SetParent(&cart->transform());
  wheel->AddComponent<SphereCollider>()->SetRadius(0.4f);
  wheel->AddComponent<CapsuleCollider>()->SetRadius(0.2f);
  make("Zone", {3, 0, -3}, Layers::kObstacle)->AddComponent<SphereCollider>()->SetIsTrigger(true);
  SceneObject* hero = make("Hero", {2, 0, 3}, Layers::kPlayer);
  hero->AddComponent<Rigidbody>()->SetIsKinematic(true);
  hero->AddComponent<SphereCollider>()->SetRadius(0.5f);
  SceneObject* shield = make("Shield", {2.8f, 0, 3}, Layers::kPlayer);
  shield->transform().SetParent(&hero->transform());
  shield->AddComponent<BoxCollider>()->SetSize({0.3f, 1, 1});
  tw.Step();

  const uint32_t sparse = Layers::GetMask("Player", "Wall", "Obstacle");
  const uint32_t dense = sparse | Layers::GetMask("Enemy");
  auto same = [](const RaycastHit& a, const RaycastHit& b) {
    return a.collider == b.collider && a.distance == b.distance && a.point == b.point && a.normal == b.normal;
  };
  // Flat rays all round, rays tilted up and down, and the axes (with -0 components), so that
  // every sign of every component is met.
  std::vector<Vec3> dirs;
  for (int k = 0; k < 180; ++k) {
    const float a = static_cast<float>(k) * 2 * math::kDeg2Rad;
    dirs.emplace_back(std::sin(a), 0, std::cos(a));
  }
  for (int k = 0; k < 36; ++k)
    for (const float up : {-60.0f, -12.0f, 12.0f, 60.0f}) {
      const float a = static_cast<float>(k) * 10 * math::kDeg2Rad, e = up * math::kDeg2Rad;
      dirs.emplace_back(std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e));
    }
  for (const Vec3 axis : {Vec3(1, 0, 0), Vec3(-1, -0.0f, 0), Vec3(0, 1, 0), Vec3(0, -1, -0.0f), Vec3(-0.0f, 0, 1),
                          Vec3(0, 0, -1), Vec3(0, 0, 3), Vec3(0)})
    dirs.push_back(axis);
  int hits = 0;
  auto compare = [&](const char* what) {
    struct Case {
      Vec3 origin;
      float reach;
      uint32_t mask;
      QueryTriggers triggers;
    };
    const Case cases[] = {
        {{0, 0, 0}, 12, sparse, QueryTriggers::UseGlobal}, {{2, 0, 0}, 8, sparse, QueryTriggers::UseGlobal},
        {{2, 0.5f, 4}, 3, sparse, QueryTriggers::Ignore},  {{-5, 0, 0}, 30, sparse, QueryTriggers::Collide},
        {{0, 0, 0}, 12, dense, QueryTriggers::UseGlobal},  {{2, 0, 5}, 0.5f, dense, QueryTriggers::Ignore},
        {{1, 0, 5}, 0, sparse, QueryTriggers::UseGlobal},  {{0, 4, 2}, 15, sparse, QueryTriggers::Collide},
        {{-14, 0.5f, 8}, 25, sparse, QueryTriggers::UseGlobal}, {{2, 0, 8.5f}, 6, sparse, QueryTriggers::Ignore},
    };
    for (const Case& c : cases) {
      const RayFan fan(c.origin, c.reach, c.mask, c.triggers);
      for (size_t k = 0; k < dirs.size(); ++k) {
        const Vec3& dir = dirs[k];
        RaycastHit alone, fanned, unit;
        const bool hitAlone = Physics::Raycast(c.origin, dir, alone, c.reach, c.mask, c.triggers);
        ASSERT_EQ(fan.Raycast(dir, fanned), hitAlone) << what << " ray " << k << " reach " << c.reach;
        ASSERT_EQ(fan.RaycastUnit(math::Normalized(dir), unit), hitAlone) << what << " ray " << k;
        if (!hitAlone) continue;
        ++hits;
        EXPECT_TRUE(same(alone, fanned)) << what << " ray " << k << " reach " << c.reach;
        EXPECT_TRUE(same(alone, unit)) << what << " ray " << k << " reach " << c.reach;
      }
    }
    // The ray along the seam of the two wall blocks.
    const RayFan seam({2, 0, 0}, 20, sparse);
    RaycastHit alone, fanned;
    ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {0, 0, 1}, alone, 20, sparse));
    ASSERT_TRUE(seam.Raycast({0, 0, 1}, fanned));
    EXPECT_TRUE(same(alone, fanned)) << what << " seam";
  };
  compare("as built");
  EXPECT_GT(hits, 100);

  // A fan made before the world changes follows the change, as a lone ray does.
  const RayFan early({0, 0, 0}, 12, sparse);
  make("Late", {0, 0, -3}, Layers::kWall)->AddComponent<BoxCollider>()->SetSize({6, 2, 0.5f});
  RaycastHit late;
  ASSERT_TRUE(early.Raycast({0, 0, -1}, late));
  EXPECT_EQ(late.collider->object().name(), "Late");
  const RayFan before({0, 0, 0}, 12, sparse);
  hero->transform().SetPosition({0, 0, 5});
  Physics::SyncTransforms();
  RaycastHit moved, movedAlone;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, movedAlone, 12, sparse));
  ASSERT_TRUE(before.Raycast({0, 0, 1}, moved));
  EXPECT_TRUE(same(moved, movedAlone));
  tw.world().Destroy(&post->object());
  tw.Step();
  compare("after changes");

  // A mesh among the fan's colliders.
  auto* ramp = make("Ramp", {0, 0, -8}, Layers::kObstacle)->AddComponent<MeshCollider>();
  ramp->SetMesh({{-3, 0, -1}, {3, 0, -1}, {0, 2, 1}}, {0, 1, 2});
  tw.Step();
  compare("with a mesh");
}

// A box that is not turned skips the turn into its frame and back: the hit, its distance and
// its normal must be what the full turn gives, bit for bit, for rays of every heading,
// including flat ones with -0 components and rays from the box's faces.
TEST(RayPrimitives, AnUnturnedBoxAnswersWhatTheFullTurnAnswers) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> at(-6, 6), size(0.05f, 4);
  auto bits = [](float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    return u;
  };
  int hits = 0;
  for (int box = 0; box < 200; ++box) {
    const Vec3 c(at(gen), at(gen), at(gen)), half(size(gen), size(gen), size(gen));
    Vec3 o(at(gen), at(gen), at(gen));
    if (box % 10 == 0) o = c + Vec3(half.x, 0, 0);  // on a face
    const physics_detail::RayBoxFrom quick = physics_detail::PrepareRayBox(o, c, Quat(1, 0, 0, 0), half);
    ASSERT_TRUE(quick.unturned);
    physics_detail::RayBoxFrom turned = quick;
    turned.unturned = false;
    for (int k = 0; k < 60; ++k) {
      Vec3 d = math::Normalized(c - o + Vec3(at(gen), at(gen), at(gen)) * 0.3f);
      if (k % 4 == 1) d.y = k % 8 == 1 ? 0.0f : -0.0f;
      if (k % 12 == 2) d = Vec3(-0.0f, 0.0f, -1.0f);
      float t1 = 0, t2 = 0;
      Vec3 n1(0), n2(0);
      const bool h1 = physics_detail::RayBox(quick, d, 50, t1, n1), h2 = physics_detail::RayBox(turned, d, 50, t2, n2);
      ASSERT_EQ(h1, h2) << "box " << box << " ray " << k;
      if (!h1) continue;
      ++hits;
      EXPECT_EQ(bits(t1), bits(t2)) << "box " << box << " ray " << k;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(bits(n1[i]), bits(n2[i])) << "box " << box << " ray " << k << " axis " << i;
    }
  }
  EXPECT_GT(hits, 3000);
}

}  // namespace
