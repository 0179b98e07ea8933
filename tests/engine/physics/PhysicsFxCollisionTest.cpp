// Particles collide with the physics world without any set-up: the effects system of every
// world starts with the physics-backed collision world.
#include "engine/core/Layers.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Hits are tallied by object name, so every box in the test needs its own name. An entry appears
// only on a first hit, so a missing key means that box was never struck.
struct Heard : engine::Component, engine::IParticleCollisionHandler {
  std::map<std::string, int> hits;
  void OnParticleCollision(engine::SceneObject& other) override { ++hits[other.name()]; }
};

// The box is 0.5 thick along z, so its near face lies at z - 0.25.
engine::SceneObject* Box(testing_support::TestWorld& tw, const char* name, int layer, float z, bool trigger = false) {
  engine::SceneObject* o = tw.Create(name);
  o->SetLayer(layer);
  o->transform().SetPosition({0, 0, z});
  auto* box = o->AddComponent<engine::BoxCollider>();
  box->SetSize({3, 3, 0.5f});
  box->SetIsTrigger(trigger);
  return o;
}

TEST(PhysicsFxCollision, StreamsStopAtSolidCollidersOfTheirLayersOnly) {
  testing_support::TestWorld tw;
  tw.LoadScene("Fx", [](engine::World&, engine::Scene&) {});
  EXPECT_NE(tw->Service<engine::FxSystem>().collisionWorld(), nullptr);
  // The three boxes that must be ignored stand nearer than Enemy, so a stream wrongly stopped by
  // one would also starve the Enemy count.
  Box(tw, "Trigger", engine::Layers::kEnemy, 2, true);
  Box(tw, "OtherLayer", engine::Layers::kWall, 3);
  engine::SceneObject* dying = Box(tw, "Dying", engine::Layers::kEnemy, 4);
  Box(tw, "Enemy", engine::Layers::kEnemy, 6);

  auto* o = tw.Create("Stream");
  auto* ps = o->AddComponent<engine::ParticleSystem>();
  ps->shape = engine::ParticleShape::Point;
  ps->startSpeed = 10;
  ps->startLifetime = 2;
  ps->rateOverTime = 60;
  ps->collisionEnabled = true;
  ps->collidesWith = engine::Layers::Bit(engine::Layers::kEnemy);
  auto* heard = o->AddComponent<Heard>();

  tw->Destroy(dying);  // reads as destroyed now, leaves the physics world at the frame's end
  tw.StepSeconds(1);
  // At speed 10 the face at z 5.75 is reached after about 0.58 s, leaving 0.42 s of the second at
  // 60 particles per second: roughly 25 arrivals.
  EXPECT_GT(heard->hits["Enemy"], 20);
  EXPECT_EQ(heard->hits.count("Trigger"), 0u);
  EXPECT_EQ(heard->hits.count("OtherLayer"), 0u);
  EXPECT_EQ(heard->hits.count("Dying"), 0u);
}

}  // namespace
