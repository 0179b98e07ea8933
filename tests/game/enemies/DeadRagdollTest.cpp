// Corpses: freed and pushed at the death, hidden after two seconds of game time, gone two
// seconds later; the developer operations; a boss's corpse at the boss's size.
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/DeadRagdoll.h"
#include "game/framework/app/GameManager.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Rigidbody;
using engine::Vec3;
using game::DeadRagdoll;
using game::RoleType;
using testing_support::EnemyStage;

// Checks corpses on a stage stepped at 0.02 seconds a frame. Create poses a dying object, asks
// DeadRagdoll for its corpse and returns it with its ragdoll, or two nulls when the role has none.
// The tests then step the world and read the limbs' and the weapon's bodies, or call the ragdoll's
// own operations on them. The last test takes the longer way: a real hit kills a boss, and the
// corpse is found by its name.
struct Corpse {
  engine::SceneObject* object;
  DeadRagdoll* ragdoll;
};

class DeadRagdollTest : public ::testing::Test {
 protected:
  EnemyStage stage{{.frameSeconds = 0.02}};
  engine::SceneObject* at = nullptr;

  Corpse Create(RoleType role, Vec3 force) {
    // The position is off the origin and the yaw is a quarter turn, so a corpse left at a default
    // pose fails the first test.
    at = stage.world().Create("Dying");
    at->transform().SetPosition({3, 0, 4});
    at->transform().SetEulerAngles({0, 90, 0});
    engine::SceneObject* o = DeadRagdoll::CreateDeadEnemy(role, at->transform(), force);
    return {o, o ? o->GetComponent<DeadRagdoll>() : nullptr};
  }
};

TEST_F(DeadRagdollTest, ThePushSendsEachLimbAlongItAndUpTheWeaponSpinsOff) {
  Corpse c = Create(RoleType::Soldier, {0, 0, 6});
  ASSERT_NE(c.ragdoll, nullptr);
  EXPECT_EQ(c.object->transform().position(), Vec3(3, 0, 4));
  EXPECT_NEAR(c.object->transform().eulerAngles().y, 90, 1e-3);
  ASSERT_EQ(c.ragdoll->bodyRbs.size(), 6u);
  ASSERT_TRUE(c.ragdoll->mWeaponRb);
  // Velocities are read after one step, so one step of gravity is already in them.
  stage.world().Step();
  for (auto& rb : c.ragdoll->bodyRbs) {
    SCOPED_TRACE(rb->object().name());
    EXPECT_FALSE(rb->isKinematic());
    const Vec3 v = rb->velocity() * rb->mass();  // the impulse, less one step of gravity
    // Multiplying by the mass makes the check the same for light and heavy limbs: the push of 6
    // along z must arrive whole on each.
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.z, 6, 0.05);
    // At 9.81 gravity a 0.02 second step takes 0.196 off the velocity, so a limb that got no
    // upward impulse still passes.
    EXPECT_GE(v.y, -0.2f * rb->mass());
    EXPECT_LE(v.y, 12);
  }
  const Vec3 w = c.ragdoll->mWeaponRb->velocity();
  EXPECT_FALSE(c.ragdoll->mWeaponRb->isKinematic());
  EXPECT_GT(glm::length(w), 0.5f);
  EXPECT_GT(w.y, -0.5f);
}

TEST_F(DeadRagdollTest, WithoutAPushTheLimbsCollapseAndACorpseWithoutWeaponFreesOnlyLimbs) {
  Corpse c = Create(RoleType::Tank, Vec3(0));
  ASSERT_NE(c.ragdoll, nullptr);
  EXPECT_FALSE(c.ragdoll->mWeaponRb);
  stage.world().Step();
  for (auto& rb : c.ragdoll->bodyRbs) {
    EXPECT_FALSE(rb->isKinematic());
    // A zero push must leave no sideways speed; the only motion allowed is downward.
    EXPECT_NEAR(rb->velocity().x, 0, 1e-4);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-4);
    EXPECT_LE(rb->velocity().y, 0);
  }
}

TEST_F(DeadRagdollTest, ACorpseHidesAfterTwoSecondsOfGameTimeAndGoesTwoLater) {
  Corpse c = Create(RoleType::MeleeSoldier, {1, 0, 0});
  // The references, unlike raw pointers, can be tested after the object is destroyed, which the
  // last check needs.
  engine::Ref<engine::SceneObject> corpse(c.object);
  engine::Ref<Rigidbody> limb(c.ragdoll->bodyRbs[0].Get());
  stage.world().StepSeconds(0.5);
  game::GameManager::Instance()->GamePause();  // a pause holds the corpse where it is
  stage.world().StepSeconds(3);
  EXPECT_EQ(limb->object().layer(), engine::Layers::kCorpse);
  game::GameManager::Instance()->GameResume();
  // Game time reaches 0.5 + 1.4 = 1.9 here, as the three paused seconds do not count; the next 0.2
  // passes the mark at 2.
  stage.world().StepSeconds(1.4);
  EXPECT_EQ(limb->object().layer(), engine::Layers::kCorpse);
  stage.world().StepSeconds(0.2);
  EXPECT_EQ(limb->object().layer(), DeadRagdoll::kHiddenLayer);
  EXPECT_EQ(c.ragdoll->mWeaponRb->object().layer(), DeadRagdoll::kHiddenLayer);
  // Now 3.8 seconds of game time, still short of 4; the following 0.4 makes it 4.2.
  stage.world().StepSeconds(1.7);
  EXPECT_TRUE(corpse);
  stage.world().StepSeconds(0.4);
  EXPECT_FALSE(corpse);
}

TEST_F(DeadRagdollTest, ResetFreezesTheBodiesBackOnTheirOwnLayers) {
  Corpse c = Create(RoleType::Soldier, {0, 2, 5});
  std::vector<Vec3> start;
  // Taken before the first step, so these are the poses the bodies were created in, which Reset
  // must restore exactly.
  for (auto& rb : c.ragdoll->bodyRbs) start.push_back(rb->transform().localPosition());
  stage.world().StepSeconds(0.5);
  // Hiding first moves the limbs to the hidden layer, so the layer check below proves that Reset
  // puts them back.
  c.ragdoll->Hide();
  c.ragdoll->Reset();
  for (size_t i = 0; i < start.size(); ++i) {
    Rigidbody* rb = c.ragdoll->bodyRbs[i].Get();
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->transform().localPosition(), start[i]);
    EXPECT_EQ(rb->object().layer(), engine::Layers::kCorpse);
  }
  EXPECT_TRUE(c.ragdoll->mWeaponRb->isKinematic());
  c.ragdoll->DeadOnly(false);
  for (auto& rb : c.ragdoll->bodyRbs) EXPECT_FALSE(rb->isKinematic());
  // The list goes from six to seven, so the limbs already in it are not entered twice.
  c.ragdoll->AddAllRigidbody();
  EXPECT_EQ(c.ragdoll->bodyRbs.size(), 7u);  // the weapon too
}

TEST_F(DeadRagdollTest, ARoleWithoutACorpseDiesWithoutOneAndACorpseWithoutFlashSaysSo) {
  Corpse none = Create(RoleType::Gooler, {0, 0, 1});
  EXPECT_EQ(none.object, nullptr);
  engine::SceneObject* bare = stage.world().Create("Bare");
  // The complaint must be in the log as soon as the component is added, without a step.
  bare->AddComponent<DeadRagdoll>();
  EXPECT_TRUE(stage.world().log().ContainsError("Need Add HurtEffect:Bare"));
}

TEST_F(DeadRagdollTest, ABossFallsAtItsOwnSize) {
  auto* boss = stage.AddEnemy<enemy_test::BossEnemy>({.role = RoleType::Frankenstein, .hp = 1});
  // The size is set on the living boss only, so a corpse at 2.5 must have taken it from there.
  boss->transform().SetLocalScale(Vec3(2.5f));
  stage.world().Step();
  stage.Activate();
  boss->TakeDamage(EnemyStage::Hit(1));
  engine::SceneObject* corpse = stage.world()->Find("Dead_Frankenstein");
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(corpse->transform().localScale(), Vec3(2.5f));
}

}  // namespace
