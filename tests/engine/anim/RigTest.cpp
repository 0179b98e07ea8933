// Limb constraints under a rig: nothing moves before the builder has run; the weight blends
// the limb's end from its rest (hanging below the root) to the target.
#include "engine/anim/Rig.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;

TEST(Rig, WeightBlendsTheLimbFromRestToItsTargetOnceBuilt) {
  testing_support::TestWorld tw;
  engine::SceneObject* body = tw.Create("Body");
  auto* builder = body->AddComponent<engine::RigBuilder>();
  auto* rig = tw.Create("Rig", &body->transform())->AddComponent<engine::Rig>();
  engine::SceneObject* hip = tw.Create("Hip", &body->transform());
  hip->transform().SetPosition({0, 2, 0});
  engine::SceneObject* target = tw.Create("Target");
  target->transform().SetPosition({2, 0, 0});
  engine::SceneObject* leg = tw.Create("Leg", &body->transform());
  auto* c = tw.Create("Constraint", &rig->transform())->AddComponent<engine::LimbStretchConstraint>();
  c->root = &hip->transform();
  c->target = &target->transform();
  c->limb = &leg->transform();
  c->restLength = 1;

  tw.Step();
  EXPECT_EQ(leg->transform().position(), Vec3(0)) << "not built yet";
  builder->Build();
  struct Case {
    float weight;
    Vec3 end;
  } cases[] = {{0, {0, 1, 0}}, {1, {2, 0, 0}}, {0.5f, {1, 0.5f, 0}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.weight);
    rig->weight = k.weight;
    tw.Step();
    const Vec3 mid = (Vec3(0, 2, 0) + k.end) * 0.5f;
    EXPECT_LT(glm::length(leg->transform().position() - mid), 1e-4f);
    EXPECT_NEAR(leg->transform().localScale().y, glm::length(k.end - Vec3(0, 2, 0)) / 2, 1e-4f);
    const Vec3 along = leg->transform().up();
    EXPECT_GT(glm::dot(along, glm::normalize(k.end - Vec3(0, 2, 0))), 0.9999f);
  }
  // A switched-off rig leaves its limbs where they are.
  rig->SetEnabled(false);
  const Vec3 before = leg->transform().position();
  rig->weight = 0;
  tw.Step();
  EXPECT_EQ(leg->transform().position(), before);
}

}  // namespace
