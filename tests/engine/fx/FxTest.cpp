/*
 * Runs particle systems, trails, lines and material values in a stepped TestWorld and checks the
 * state they end in. For collisions, FakeBoxes is handed to FxSystem as its collision world, Box
 * fills it, and hits come back both through HitCounter on the emitting object and through
 * collisionListeners. Most expectations follow from rate, speed and lifetime, so changing one of
 * those numbers in a test also moves the times and counts it checks.
 */
#include "engine/core/Layers.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/Resources.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using engine::Vec3;

// Axis-aligned boxes standing in for the physics world.
struct FakeBoxes : engine::IFxCollisionWorld {
  // The bounds are a copy made when the box is added, so moving the object later does not move
  // them. The layer is read from the object at each ray.
  struct Box {
    engine::SceneObject* object;
    Vec3 min, max;
  };
  std::vector<Box> boxes;
  // Slab test: for each axis the ray is inside the box between n and f, and the box is hit if
  // these spans overlap within 0 to maxDist. A ray from the origin along +Z against z 2.75 to 3.25
  // gives t0 = 2.75, axis 2 and a normal of -Z. The nearest box wins, and on a tie the one added
  // first.
  bool Raycast(const Vec3& o, const Vec3& d, float maxDist, uint32_t mask, engine::FxRayHit& hit) override {
    bool any = false;
    for (auto& b : boxes) {
      if (!engine::Layers::InMask(b.object->layer(), mask)) continue;
      float t0 = 0, t1 = maxDist;
      int axis = -1;
      bool ok = true;
      for (int a = 0; a < 3 && ok; ++a) {
        // A ray parallel to this pair of faces cannot be divided by d[a]; it can hit only if its
        // origin already lies between them.
        if (std::abs(d[a]) < 1e-9f) {
          ok = o[a] >= b.min[a] && o[a] <= b.max[a];
          continue;
        }
        float n = (b.min[a] - o[a]) / d[a], f = (b.max[a] - o[a]) / d[a];
        if (n > f) std::swap(n, f);
        // The axis entered last is the face the ray really crosses, so it gives the normal.
        if (n > t0) { t0 = n; axis = a; }
        t1 = std::min(t1, f);
        ok = t0 <= t1;
      }
      // hit.distance is read only once a box has been accepted, so the caller need not initialise
      // hit.
      if (!ok || (any && t0 >= hit.distance)) continue;
      any = true;
      hit.object = b.object;
      hit.distance = t0;
      hit.point = o + d * t0;
      // A ray that starts inside a box enters through no face: axis stays -1, the distance is 0
      // and the normal stays zero.
      hit.normal = Vec3(0);
      if (axis >= 0) hit.normal[axis] = d[axis] > 0 ? -1.0f : 1.0f;
    }
    return any;
  }
};

// Tallies hits by the name of the object struck, so objects that a test tells apart need different
// names.
struct HitCounter : engine::Component, engine::IParticleCollisionHandler {
  std::map<std::string, int> hits;
  void OnParticleCollision(engine::SceneObject& other) override { ++hits[other.name()]; }
};

// Takes the centre and half extents, so {0, 0, 3} with a half depth of 0.25 spans z 2.75 to 3.25.
engine::SceneObject* Box(testing_support::TestWorld& tw, FakeBoxes& boxes, const char* name, int layer, Vec3 c, Vec3 half) {
  auto* o = tw.Create(name);
  o->SetLayer(layer);
  o->transform().SetPosition(c);
  boxes.boxes.push_back({o, c - half, c + half});
  return o;
}

TEST(Particles, StreamReportsHitsOnTheMaskedBoxAndPassesThroughOthers) {
  testing_support::TestWorld tw;
  FakeBoxes boxes;
  tw->Service<engine::FxSystem>().SetCollisionWorld(&boxes);
  auto* wall = Box(tw, boxes, "Wall", engine::Layers::kWall, {0, 0, 3}, {2, 2, 0.25f});
  Box(tw, boxes, "Enemy", engine::Layers::kEnemy, {0, 0, 8}, {1, 1, 1});

  auto* o = tw.Create("Flame");
  auto* ps = o->AddComponent<engine::ParticleSystem>();  // plays on awake
  ps->shape = engine::ParticleShape::Point;
  ps->startSpeed = 10;
  ps->startLifetime = 2;
  ps->rateOverTime = 60;
  ps->collisionEnabled = true;
  ps->collidesWith = engine::Layers::Bit(engine::Layers::kEnemy);
  auto* counter = o->AddComponent<HitCounter>();
  std::vector<std::string> heard;
  ps->collisionListeners.push_back([&](const engine::ParticleCollisionEvent& e) { heard.push_back(e.other->name()); });

  // At speed 10 a particle needs 0.7 s to reach the enemy's near face at z 7, which leaves about
  // 0.8 s of arrivals at 60 per second, some 48 hits. The bound of 20 leaves room for frame
  // timing.
  tw.StepSeconds(1.5);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_GT(counter->hits["Enemy"], 20);
  EXPECT_EQ(counter->hits.count("Wall"), 0u);
  EXPECT_EQ(static_cast<int>(heard.size()), counter->hits["Enemy"]);
  // Every living particle is short of the enemy box: the ones that reached it died there.
  for (auto& p : ps->particles()) EXPECT_LT(ps->WorldPosition(p).z, 7.0f + 1e-3f);

  // With the wall's layer in the mask the wall takes the stream instead.
  ps->collidesWith |= engine::Layers::Bit(wall->layer());
  tw.StepSeconds(0.5);  // the particles already past the wall land
  counter->hits.clear();
  tw.StepSeconds(1);
  EXPECT_GT(counter->hits["Wall"], 20);
  EXPECT_EQ(counter->hits.count("Enemy"), 0u);
}

TEST(Particles, StopLetsParticlesDieAndTheDestroyActionRemovesTheObject) {
  testing_support::TestWorld tw;
  // Created inactive so that playOnAwake can be cleared before the object wakes.
  auto* o = tw->CreateObjectInactive("Burst");
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->playOnAwake = false;
  o->SetActive(true);
  ps->SetEmissionRate(100);
  ps->SetMaxParticles(30);
  ps->startLifetime = 0.5f;
  ps->stopAction = engine::ParticleStopAction::Destroy;
  // A system that has not played yet is idle and empty too, but that must not trigger the Destroy
  // action.
  tw.Step(5);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  // 0.45 s at 100 per second would make 45 particles, and none has reached its 0.5 s lifetime, so
  // only the cap can hold the count at 30.
  tw.StepSeconds(0.45);
  EXPECT_EQ(ps->particleCount(), 30);  // capped
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->IsAlive());
  engine::Ref<engine::SceneObject> ref(o);
  tw.StepSeconds(0.6);
  EXPECT_FALSE(ref);  // destroyed once the last particle died
}

// A burst that removes itself when done goes back to the pool instead, and plays again as a
// new one would: the same particles, and the world's random stream as without the pool.
TEST(Particles, APooledBurstGoesBackWhenDoneAndPlaysAgainAsANewOne) {
  struct Run {
    std::vector<float> firstX;
    uint32_t nextRandom;
    uint64_t made;
  };
  // Each run builds its own world, so the pooled and the fresh one start from the same random
  // state and can be compared value for value.
  auto run = [](bool pooled) {
    testing_support::TestWorld tw;
    tw.LoadScene("Fx", [](engine::World&, engine::Scene&) {});
    tw->resources().AddText("Test/Burst", R"({"name": "Burst", "components": [{"type": "ParticleSystem",
      "duration": 0.1, "looping": false, "startLifetime": 0.3, "rateOverTime": 100, "shape": "Sphere",
      "stopAction": "Destroy"}]})");
    auto& pool = tw->Service<engine::PrefabPool>();
    pool.SetEnabled(pooled);
    Run r;
    for (int i = 0; i < 3; ++i) {
      engine::SceneObject* o = pool.Spawn("Test/Burst", Vec3(static_cast<float>(i), 0, 0), engine::math::Identity());
      engine::Ref<engine::SceneObject> ref(o);
      auto* ps = o->GetComponent<engine::ParticleSystem>();
      tw.StepSeconds(0.05);
      EXPECT_TRUE(ps->isPlaying());
      r.firstX.push_back(ps->particles().at(0).position.x);
      // Emission lasts 0.1 s and particles live 0.3 s, so the burst is over well within this
      // second and the next spawn finds it parked.
      tw.StepSeconds(1);
      // Without the pool the object is destroyed and ref turns false; with it the object lives on
      // but inactive, so both outcomes have to count as gone.
      EXPECT_FALSE(ref && ref->activeInHierarchy()) << "gone once its particles died";
      if (pooled) {
        EXPECT_EQ(pool.ParkedCount("Test/Burst"), 1);
      }
    }
    // The next draw matches only if both runs took equally many numbers from the world's stream.
    r.nextRandom = tw->random().NextU32();
    r.made = pool.createdCount();
    return r;
  };
  const Run fresh = run(false), pooled = run(true);
  EXPECT_EQ(pooled.made, 1u);
  EXPECT_EQ(pooled.firstX, fresh.firstX);
  EXPECT_EQ(pooled.nextRandom, fresh.nextRandom);
}

TEST(Particles, AFixedSeedRepeatsTheSameParticles) {
  auto run = [](uint32_t seed) {
    testing_support::TestWorld tw;
    auto* ps = tw.Create("P")->AddComponent<engine::ParticleSystem>();
    (void)ps;
    auto* o = tw.Create("Q");
    auto* q = o->AddComponent<engine::ParticleSystem>();
    q->useAutoRandomSeed = false;
    q->randomSeed = seed;
    // The system has already woken with its earlier seed by now, so it is stopped before Awake
    // takes up the new one and Play starts it again.
    q->Stop(true);
    q->Awake();  // re-seed after changing the seed from code
    q->Play();
    tw.StepSeconds(0.5);
    std::vector<float> xs;
    for (auto& p : q->particles()) xs.push_back(p.position.x);
    return xs;
  };
  auto a = run(7), b = run(7), c = run(8);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(Effects, MaterialValuesTrailsAndLines) {
  testing_support::TestWorld tw;
  auto* o = tw.Create("Marker");
  auto* mr = o->AddComponent<engine::MeshRenderer>();
  mr->material.SetColor("_Color", {1, 0, 0, 1});
  mr->material.SetFloat("_Alpha", 0.25f);
  // _Alpha replaces the alpha of 1 that came with _Color.
  EXPECT_FLOAT_EQ(mr->material.drawColor().a, 0.25f);
  EXPECT_FALSE(mr->material.SetColor("_Nope", {}));

  auto* t = o->AddComponent<engine::TrailRenderer>();
  t->time = 0.5f;
  t->minVertexDistance = 0.5f;
  // Each move of 1 unit exceeds minVertexDistance, so every frame can add a point.
  for (int i = 0; i < 10; ++i) {
    o->transform().SetPosition({static_cast<float>(i), 0, 0});
    tw.Step();
  }
  EXPECT_GE(t->positionCount(), 9);
  t->emitting = false;
  // Longer than the trail's time of 0.5 s, so with emitting off every point expires.
  tw.StepSeconds(0.6);
  EXPECT_EQ(t->positionCount(), 0);

  auto* l = o->AddComponent<engine::LineRenderer>();
  l->useWorldSpace = false;
  l->SetPositions({{0, 0, 0}, {0, 1, 0}});
  o->transform().SetPosition({5, 0, 0});
  EXPECT_EQ(l->WorldPosition(1), Vec3(5, 1, 0));
}

}  // namespace

namespace {

// A collision listener that restarts its own system (clear, then a fresh burst) must leave
// exactly the fresh particles, not stale or blank ones from the interrupted step.
TEST(Particles, AListenerThatClearsAndReEmitsMidStepKeepsOnlyTheNewParticles) {
  testing_support::TestWorld tw;
  FakeBoxes boxes;
  tw->Service<engine::FxSystem>().SetCollisionWorld(&boxes);
  Box(tw, boxes, "Wall", engine::Layers::kWall, {0, 0, 1}, {2, 2, 0.25f});
  auto* ps = tw.Create("Spray")->AddComponent<engine::ParticleSystem>();
  ps->shape = engine::ParticleShape::Point;
  ps->rateOverTime = 0;
  ps->startSpeed = 10;
  ps->startLifetime = 5;
  ps->lifetimeLoss = 0.1f;  // particles live on after a hit
  ps->collisionEnabled = true;
  ps->Emit(10);
  int calls = 0;
  ps->collisionListeners.push_back([&](const engine::ParticleCollisionEvent&) {
    // Restarts once only, on the third hit, while the step that reports the hits is still under
    // way; the equality keeps later hits from clearing again.
    if (++calls == 3) {
      ps->Clear();
      ps->Emit(1);
    }
  });
  // Stops right after the step with the restart, so the count below is that step's own result. The
  // particles need about 0.075 s to reach the wall face at z 0.75, and the limit of 30 keeps a
  // failure from looping forever.
  for (int i = 0; i < 30 && calls < 3; ++i) tw.Step();
  ASSERT_GE(calls, 3);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_LT(ps->particles()[0].age, 0.1f);
}

}  // namespace
