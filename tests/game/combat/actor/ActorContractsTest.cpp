// The actor contracts: level clamping, the aim and range checks at their boundaries, the
// health a struck collider reaches, and the operations a kind must supply.
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/actor/ActorBase.h"
#include "game/framework/app/GameManager.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

namespace {

using game::ActorBase;
using game::GameState;
using engine::Vec3;

// The plainest kind: supplies only the search style.
class Dummy : public ActorBase {
 public:
  // Everything else is left as the base has it, which is what lets the last test reach the base
  // versions of the other operations.
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
};

// A kind that counts the hits it takes.
class Target : public Dummy {
 public:
  int hits = 0;
  // Replaces the base version, which would log an error for an operation the kind does not supply.
  void TakeDamage(const game::HitBoxData&) override { ++hits; }
};

// Each test starts in an empty scene with the game in Playing. That state matters because the aim
// and range checks answer false in the others tried here.
class ActorContractsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw = harness.NewRun();
    tw->LoadScene("Arena", [](engine::World&, engine::Scene&) {});
    SetState(GameState::Playing);
  }
  void SetState(GameState s) { game::GameManager::Instance()->ChangeGameState(s); }
  // Places an object by world position. Repeated calls with one name make further objects, so the
  // tables below use the returned pointer and never look "T" up by name.
  engine::SceneObject* At(const char* name, Vec3 p) {
    engine::SceneObject* o = tw->Create(name);
    o->transform().SetPosition(p);
    return o;
  }

  // Declared before tw, so it is destroyed after it: the run goes first and the harness that made
  // it last.
  testing_support::GameHarness harness;
  std::unique_ptr<testing_support::TestWorld> tw;
};

// Levels are held between 1 and 999: -5 and 0 become 1, 1000 and 1 << 30 become 999. One component
// takes every row in turn, so each setter must clamp whatever was stored before.
TEST_F(ActorContractsTest, EveryLevelIsClampedOnWrite) {
  auto* a = tw->Create("A")->AddComponent<Dummy>();
  struct Case {
    int written, stored;
  } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {2, 2}, {500, 500}, {998, 998}, {999, 999}, {1000, 999}, {1 << 30, 999}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    a->SetCurrentLevel(c.written);
    a->SetHpLevel(c.written);
    a->SetAtkLevel(c.written);
    a->SetResLevel(c.written);
    EXPECT_EQ(a->CurrentLevel(), c.stored);
    EXPECT_EQ(a->HpLevel(), c.stored);
    EXPECT_EQ(a->AtkLevel(), c.stored);
    EXPECT_EQ(a->ResLevel(), c.stored);
  }
  // A second component that was never written shows the starting level, which already lies within
  // the bounds.
  auto* fresh = tw->Create("B")->AddComponent<Dummy>();
  EXPECT_EQ(fresh->CurrentLevel(), 1);
  EXPECT_TRUE(fresh->CanMoveAttack);
  EXPECT_FALSE(fresh->HaveTarget());
}

// Height is dropped before the angle is measured, so a target 100 up and 5 ahead counts as
// straight ahead. The angle must be less than the limit: at 45 degrees a limit of 45 fails and 46
// passes. On the actor's own spot the angle counts as 0, which passes 0.001 but not 0.
TEST_F(ActorContractsTest, AimAngleUsesTheGroundPlaneAndIsStrict) {
  engine::SceneObject* me = At("Me", {0, 0, 0});  // facing +z
  struct Case {
    const char* what;
    Vec3 target;
    float angle;
    bool expected;
  } cases[] = {
      {"on the actor's spot, positive limit", {0, 0, 0}, 0.001f, true},
      {"on the actor's spot, limit 0", {0, 0, 0}, 0, false},
      {"straight ahead", {0, 0, 5}, 1, true},
      {"straight ahead far above", {0, 100, 5}, 1, true},
      {"45 degrees right, limit 45", {5, 0, 5}, 45, false},
      {"45 degrees right, limit 46", {5, 0, 5}, 46, true},
      {"behind", {0, 0, -5}, 179, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject* t = At("T", c.target);
    EXPECT_EQ(game::ISearchTarget::CheckAimAngle(&me->transform(), &t->transform(), c.angle), c.expected);
  }
  // A null target is a plain no, so callers may ask before they have found one.
  EXPECT_FALSE(game::ISearchTarget::CheckAimAngle(&me->transform(), nullptr, 90));
}

// Both limits are exclusive: with {2, 10} a distance of 2 fails, 2.01 passes and 10 fails. Unlike
// the aim check, height counts here. The last row is 5 away, from sides 3 and 4.
TEST_F(ActorContractsTest, RangeUsesTheFullDistanceAndExcludesBothEnds) {
  engine::SceneObject* me = At("Me", {0, 0, 0});
  struct Case {
    Vec3 target;
    bool expected;
  } cases[] = {{{0, 0, 2}, false}, {{0, 0, 2.01f}, true}, {{0, 0, 5}, true}, {{0, 0, 10}, false},
               {{0, 9, 5}, false},  // 10.3 away, though only 5 on the ground
               {{3, 0, 4}, true}};
  for (const Case& c : cases) {
    // Only a label that tells failing rows apart: the high target reads 905, from 5 + 9 * 100. The
    // x value is left out of it.
    SCOPED_TRACE(c.target.z + c.target.y * 100);
    engine::SceneObject* t = At("T", c.target);
    EXPECT_EQ(game::ISearchTarget::IsTargetInRange(&me->transform(), &t->transform(), {2, 10}), c.expected);
  }
}

// The target stands straight ahead, 5 away, so it passes both checks on geometry. Each false below
// can come only from the state, and the return to Playing confirms it.
TEST_F(ActorContractsTest, BothChecksAnswerFalseOutsidePlaying) {
  engine::SceneObject* me = At("Me", {0, 0, 0});
  engine::SceneObject* t = At("T", {0, 0, 5});
  for (GameState s : {GameState::Prepare, GameState::Success, GameState::Fail}) {
    SCOPED_TRACE(static_cast<int>(s));
    SetState(s);
    EXPECT_FALSE(game::ISearchTarget::CheckAimAngle(&me->transform(), &t->transform(), 90));
    EXPECT_FALSE(game::ISearchTarget::IsTargetInRange(&me->transform(), &t->transform(), {0, 10}));
  }
  SetState(GameState::Playing);
  EXPECT_TRUE(game::ISearchTarget::CheckAimAngle(&me->transform(), &t->transform(), 90));
}

// The search begins at the collider's own object and climbs through its parents until it meets a
// health. Tip passes Limb, which has none, and stops at Inner without going on to Outer.
TEST_F(ActorContractsTest, AStruckColliderReachesItsOwnHealthElseTheNearestAbove) {
  // Outer (health) > Inner (health, collider) > Limb (collider) > Tip (collider); Loose has none.
  engine::SceneObject* outer = tw->Create("Outer");
  auto* outerHealth = outer->AddComponent<Target>();
  engine::SceneObject* inner = tw->Create("Inner", &outer->transform());
  auto* innerHealth = inner->AddComponent<Target>();
  auto* innerCol = inner->AddComponent<engine::SphereCollider>();
  engine::SceneObject* limb = tw->Create("Limb", &inner->transform());
  auto* limbCol = limb->AddComponent<engine::SphereCollider>();
  engine::SceneObject* tip = tw->Create("Tip", &limb->transform());
  auto* tipCol = tip->AddComponent<engine::SphereCollider>();
  auto* looseCol = tw->Create("Loose")->AddComponent<engine::SphereCollider>();

  EXPECT_EQ(game::IHealth::Find(*innerCol), innerHealth);
  EXPECT_EQ(game::IHealth::Find(*limbCol), innerHealth);
  EXPECT_EQ(game::IHealth::Find(*tipCol), innerHealth);
  // With no health on the object and no parent to climb to, the answer is null rather than an
  // error.
  EXPECT_EQ(game::IHealth::Find(*looseCol), nullptr);
  // Once the inner health is gone, hits go on up to the outer one.
  tw->world().Destroy(innerHealth);
  // No frame runs between Destroy and this lookup, so a destroyed health must drop out of the
  // search immediately.
  EXPECT_EQ(game::IHealth::Find(*tipCol), outerHealth);
}

// Calling an operation that a kind leaves out does not stop the game: it logs an error, and those
// with a result answer false.
TEST_F(ActorContractsTest, OperationsAKindDoesNotSupplyLogAndAnswerNeutrally) {
  auto* a = tw->Create("Plain")->AddComponent<Dummy>();
  // The log line names the role, so this value is what puts "Soldier" into the messages checked
  // below.
  a->roleType = game::RoleType::Soldier;
  // Cleared after setup, so the count covers just the calls that follow.
  tw->log().Clear();
  a->TakeDamage({});
  a->InitProperty();
  a->UpdateProperty();
  a->SearchTarget();
  EXPECT_FALSE(a->CanFire());
  EXPECT_FALSE(a->UpdateTarget());
  EXPECT_FALSE(a->CanFireToTarget(game::ISearchTarget::TargetType::LeftTarget));
  a->AttackEvent(game::ISearchTarget::TargetType::RightTarget);  // the contract's empty default
  // Eight operations are called and seven log: TakeDamage, InitProperty, UpdateProperty,
  // SearchTarget, CanFire, UpdateTarget and CanFireToTarget. AttackEvent stays silent.
  EXPECT_EQ(tw->log().Errors(), 7);
  EXPECT_TRUE(tw->log().ContainsError("not implemented: Soldier.TakeDamage"));
  EXPECT_TRUE(tw->log().ContainsError("Soldier.CanFireToTarget"));
}

}  // namespace
