#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

void ExpectVec(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Math, LeftHandedEulerConvention) {
  struct Case { Vec3 euler; Vec3 forward; };
  const Case cases[] = {
      {{0, 90, 0}, {1, 0, 0}},    // yaw right
      {{90, 0, 0}, {0, -1, 0}},   // pitch down
      {{0, 0, 90}, {0, 0, 1}},    // roll keeps forward
      {{0, 180, 0}, {0, 0, -1}},
  };
  for (const auto& c : cases) ExpectVec(math::Euler(c.euler) * Vec3(0, 0, 1), c.forward);
  ExpectVec(math::Euler({0, 0, 90}) * Vec3(1, 0, 0), {0, 1, 0});
  // Round trip through Euler angles, including the Z-X-Y order.
  for (Vec3 e : {Vec3(10, 20, 30), Vec3(350, 45, 5), Vec3(80, 270, 190)}) {
    Quat q = math::Euler(e);
    EXPECT_LT(math::Angle(q, math::Euler(math::ToEuler(q))), 1e-2f);
  }
  ExpectVec(math::LookRotation({1, 0, 0}) * Vec3(0, 0, 1), {1, 0, 0});
  EXPECT_LT(math::Angle(math::LookRotation({1, 0, 0}), math::Euler({0, 90, 0})), 1e-2f);
}

TEST(TransformTest, ParentingKeepsWorldPoseOrLocalValues) {
  TestWorld w;
  auto* p = w.Create("P");
  p->transform().SetPosition({10, 0, 0});
  p->transform().SetEulerAngles({0, 90, 0});
  p->transform().SetLocalScale({2, 2, 2});
  auto* c = w.Create("C");
  c->transform().SetPosition({10, 0, 2});
  c->transform().SetParent(&p->transform(), true);
  ExpectVec(c->transform().position(), {10, 0, 2});
  ExpectVec(c->transform().localPosition(), {-1, 0, 0});  // (0,0,2) world is local -X after a 90 degree yaw, scale 2
  auto* d = w.Create("D");
  d->transform().SetLocalPosition({0, 0, 1});
  d->transform().SetParent(&p->transform(), false);
  ExpectVec(d->transform().position(), {12, 0, 0});
  ExpectVec(d->transform().forward(), {1, 0, 0});
  ExpectVec(p->transform().InverseTransformPoint(d->transform().position()), {0, 0, 1});
  p->transform().SetPosition({0, 0, 0});  // children follow
  ExpectVec(d->transform().position(), {2, 0, 0});
  EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
  d->transform().SetAsFirstSibling();
  EXPECT_EQ(p->transform().GetChild(0), &d->transform());
  // No cycles.
  p->transform().SetParent(&d->transform());
  EXPECT_EQ(p->transform().parent(), nullptr);
}

TEST(TransformTest, ActivationFollowsTheNewParent) {
  TestWorld w;
  auto* off = w->CreateObjectInactive("Off");
  auto* c = w.Create("C");
  c->transform().SetParent(&off->transform());
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  c->transform().SetParent(nullptr);
  EXPECT_TRUE(c->activeInHierarchy());
}

}  // namespace
