#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <cstring>
#include <random>
#include <vector>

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

// World poses are cached and marked stale down the tree on each change; a node that is stale
// already is taken to have a stale subtree. Random writes, reads (which refresh a node and its
// ancestors only) and moves between parents must never leave an answer behind its locals.
TEST(TransformTest, CachedWorldPosesFollowEveryChangeAbove) {
  TestWorld w;
  std::vector<Transform*> nodes;
  for (int i = 0; i < 7; ++i) {
    Transform* parent = i == 0 ? nullptr : nodes[static_cast<size_t>((i - 1) / 2)];
    nodes.push_back(&w->CreateObject("N" + std::to_string(i), parent)->transform());
  }
  auto reference = [](const Transform* t) {
    Mat4 m(1);
    for (; t; t = t->parent())
      m = glm::translate(Mat4(1), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
          glm::scale(Mat4(1), t->localScale()) * m;
    return Vec3(m * Vec4(0, 0, 0, 1));
  };
  std::mt19937 rng(7);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  auto value = [&] { return static_cast<float>(static_cast<int>(rng() % 21) - 10) * 0.5f; };
  for (int step = 0; step < 3000; ++step) {
    Transform* t = nodes[pick(nodes.size())];
    switch (pick(7)) {
      case 0: t->SetLocalPosition({value(), value(), value()}); break;
      case 1: t->SetLocalEulerAngles({value() * 9, value() * 18, value() * 9}); break;
      case 2: t->SetLocalScale({1 + value() * 0.1f, 1, 1 + value() * 0.05f}); break;
      case 3: t->SetPosition({value(), value(), value()}); break;
      case 4: {
        Transform* to = nodes[pick(nodes.size())];
        t->SetParent(to == t ? nullptr : to, pick(2) == 0);
        break;
      }
      default: {
        // A read refreshes this node and those above it, not its children.
        const Vec3 got = t->position();
        const Vec3 want = reference(t);
        ASSERT_NEAR(got.x, want.x, 1e-2f) << "step " << step;
        ASSERT_NEAR(got.y, want.y, 1e-2f) << "step " << step;
        ASSERT_NEAR(got.z, want.z, 1e-2f) << "step " << step;
      }
    }
  }
}

// Reading a position leaves the node's own matrix to be composed when it is read: whatever
// order reads come in, matrices, inverses and positions stay those of the parents' products.
TEST(TransformTest, PositionsAndMatricesReadInAnyOrderEqualTheProductsBitForBit) {
  TestWorld w;
  std::vector<Transform*> nodes;
  for (int i = 0; i < 9; ++i) {
    Transform* parent = i == 0 ? nullptr : nodes[static_cast<size_t>((i - 1) / 2)];
    nodes.push_back(&w->CreateObject("N" + std::to_string(i), parent)->transform());
  }
  auto local = [](const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1), t.localScale());
  };
  auto chain = [&](const Transform* t) {
    std::vector<const Transform*> up;
    for (; t; t = t->parent()) up.push_back(t);
    Mat4 m = local(*up.back());
    for (size_t i = up.size() - 1; i-- > 0;) m = m * local(*up[i]);
    return m;
  };
  auto same = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  std::mt19937 rng(23);
  auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
  auto value = [&] { return static_cast<float>(static_cast<int>(rng() % 41) - 20) * 0.25f; };
  for (int step = 0; step < 6000; ++step) {
    Transform* t = nodes[pick(nodes.size())];
    switch (pick(9)) {
      case 0: t->SetLocalPosition({value(), value(), value()}); break;
      case 1: t->SetLocalEulerAngles({value() * 9, value() * 18, value() * 9}); break;
      case 2: t->SetLocalScale({1 + value() * 0.1f, 1, 1 + value() * 0.05f}); break;
      case 3: t->SetPosition({value(), value(), value()}); break;
      case 4: {
        Transform* to = nodes[pick(nodes.size())];
        t->SetParent(to == t ? nullptr : to, pick(2) == 0);
        break;
      }
      case 5: {
        const Mat4 want = chain(t);
        ASSERT_TRUE(same(t->localToWorldMatrix(), want)) << "step " << step;
        ASSERT_TRUE(same(t->worldToLocalMatrix(), glm::inverse(want))) << "step " << step;
        break;
      }
      default: {
        const Vec3 want = t->parent() ? Vec3(chain(t->parent()) * Vec4(t->localPosition(), 1.0f)) : t->localPosition();
        ASSERT_TRUE(same(t->position(), want)) << "step " << step;
      }
    }
  }
}

// The world matrix is composed without the general 4x4 products; the determinism hash reads
// its bits, so it must equal the products bit for bit, signs of zeros included, for a root
// and for a child (whose matrix is the parent's times its own).
TEST(TransformTest, WorldMatricesEqualTheMatrixProductsBitForBit) {
  TestWorld w;
  Transform& parent = w->CreateObject("Parent")->transform();
  Transform& child = w->CreateObject("Child", &parent)->transform();
  std::mt19937 rng(11);
  const float special[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, -2.25f, 1e-30f, -1e-30f, 3e7f};
  auto component = [&] {
    if (rng() % 2) return special[rng() % std::size(special)];
    return std::uniform_real_distribution<float>(-50.0f, 50.0f)(rng);
  };
  auto rotation = [&] {
    switch (rng() % 4) {
      case 0: {  // right angles give exact zeros in the rotation matrix
        const float q = 90.0f * static_cast<float>(rng() % 4);
        return math::Euler(q, 90.0f * static_cast<float>(rng() % 4), q);
      }
      case 1: return Quat(special[rng() % 4], special[rng() % 2], -0.0f, special[rng() % 2]);
      default: return Quat(component(), component(), component(), component());
    }
  };
  auto local = [](const Transform& t) {
    return glm::translate(Mat4(1), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Mat4(1), t.localScale());
  };
  auto sameBits = [](const Mat4& a, const Mat4& b) { return std::memcmp(&a, &b, sizeof(Mat4)) == 0; };
  for (int i = 0; i < 20000; ++i) {
    for (Transform* t : {&parent, &child}) {
      t->SetLocalPosition({component(), component(), component()});
      t->SetLocalRotation(rotation());
      t->SetLocalScale({component(), component(), component()});
    }
    ASSERT_TRUE(sameBits(parent.localToWorldMatrix(), local(parent))) << "pose " << i;
    ASSERT_TRUE(sameBits(child.localToWorldMatrix(), local(parent) * local(child))) << "pose " << i;
  }
}

}  // namespace
