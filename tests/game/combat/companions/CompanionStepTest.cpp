// A companion's step on the navigation plane: searching only when armed and free, chasing
// within its leash, dropping a target it strays too far for, the moving point of weapons that
// turn with the player, and attacking only while the game is played.
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/PlayerFollowGroup.h"
#include "game/combat/companions/SmallWeaponBase.h"
#include "game/combat/companions/SonSlime.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/support/combat/CompanionWorld.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vec3;
using testing_support::CompanionWorld;
using testing_support::CompanionWorldOptions;
using testing_support::HitDummy;

namespace {

class CompanionStep : public ::testing::Test {
 protected:
  std::unique_ptr<CompanionWorld> w;
  SonSlime* s = nullptr;

  void SetUp() override {
    CompanionWorldOptions o;
    o.topLevel = 1;  // one companion
    w = std::make_unique<CompanionWorld>(o);
    // A new companion is moved by the follower chain for its first half second; 0.7 s gets past
    // that, so every test starts with it steering itself.
    w->StepSeconds(0.7);
    s = w->Companion(0);
    ASSERT_NE(s, nullptr);
  }
  // Puts a level 1 weapon into the first slot. This doesn't start play, so tests can still place
  // enemies before calling Play.
  void Arm(LootObject kind) {
    w->sons->AddWeaponToSlot(0, kind, 1);
    w->StepSeconds(0.6);  // the hop lands
  }
  // The arguments are copies, so clearing their heights leaves the caller's vectors alone.
  static float Flat(Vec3 a, Vec3 b) {
    a.y = b.y = 0;
    return glm::length(a - b);
  }
};

TEST_F(CompanionStep, AnArmedCompanionWalksToTheNearestEnemyAndHurtsIt) {
  w->StepSeconds(1);
  EXPECT_LT(Flat(s->transform().position(), s->followPos), 0.5f);  // at its place
  HitDummy* far = w->AddEnemy({10, 0, 10});
  HitDummy* near = w->AddEnemy(s->followPos + Vec3(0, 0, 3.5f));
  w->Play();
  w->StepSeconds(1);
  // Both enemies were present during a full second of play, so the zero comes from having no
  // weapon and not from having nobody to find.
  EXPECT_EQ(w->enemies->nearestQueries, 0);  // unarmed: no search
  Arm(LootObject::BaseBall);
  w->StepSeconds(4);
  EXPECT_EQ(s->targetEnemy.Get(), static_cast<IEnemy*>(near));
  // The companion hands its target on to the weapon, so the two must name the same enemy.
  EXPECT_EQ(s->_smallWeaponBase->enemyTrans.Get(), &near->transform());
  EXPECT_LE(Flat(s->transform().position(), near->transform().position()), 3.f);
  ASSERT_FALSE(near->hits.empty());
  for (const HitBoxData& h : near->hits) EXPECT_TRUE(h.isSmallWeapon && h.damageType == DamageType::Melee);
  EXPECT_TRUE(far->hits.empty());
  EXPECT_EQ(w->enemies->nearestQueries, 1);  // a held target needs no new search
}

TEST_F(CompanionStep, TheChaseNeverLeavesTheLeash) {
  Arm(LootObject::BaseBall);  // leash 5, search 7
  // At 6.5 m the enemy is inside the search range of 7 but beyond the leash of 5, so the companion
  // has to stop about 1.5 m short of it.
  w->AddEnemy(s->followPos + Vec3(0, 0, 6.5f));
  w->Play();
  int chasing = 0;
  for (int f = 0; f < 240; ++f) {
    w->Step();
    // The leash is checked only on frames with a target. The count of more than 200 out of 240
    // keeps the test from passing merely because no chase took place.
    if (!s->HaveTarget) continue;
    ++chasing;
    EXPECT_LE(glm::length(s->lastTargetPos - s->followPos), s->maxDistanceWithPlayer + 1e-3f);
  }
  EXPECT_GT(chasing, 200);
}

TEST_F(CompanionStep, ATargetIsDroppedOnceTheCompanionStraysBeyondItsLeash) {
  Arm(LootObject::BaseBall);
  w->AddEnemy(s->followPos + Vec3(0, 0, 3.5f));
  w->Play();
  w->StepSeconds(1.5);
  ASSERT_TRUE(s->HaveTarget);
  w->body->transform().SetPosition({-12, 0, 0});  // the formation leaves with the body
  w->StepSeconds(0.1);
  EXPECT_GT(s->GetDistanceFromPlayer(), s->maxDistanceWithPlayer);
  w->StepSeconds(6);
  EXPECT_FALSE(s->HaveTarget);
  EXPECT_LT(Flat(s->transform().position(), s->followPos), 2.f);
}

TEST_F(CompanionStep, AControlledOrVanishedTargetIsDroppedTheNextFrame) {
  Arm(LootObject::BaseBall);
  HitDummy* a = w->AddEnemy(s->followPos + Vec3(0, 0, 3));
  // One metre farther than the first enemy, so it is the second choice and takes over as soon as
  // the first no longer counts.
  HitDummy* b = w->AddEnemy(s->followPos + Vec3(0, 0, -4));
  w->Play();
  w->Step(3);
  ASSERT_EQ(s->targetEnemy.Get(), static_cast<IEnemy*>(a));
  a->controlled = true;  // taken over by the player
  w->Step();
  EXPECT_EQ(s->targetEnemy.Get(), static_cast<IEnemy*>(b));
  // The first enemy is still controlled, so destroying the second leaves no candidate. The weapon
  // must let go as well, or it would keep the transform of a destroyed object.
  w->world().Destroy(&b->object());
  w->Step();
  EXPECT_FALSE(s->HaveTarget);
  EXPECT_EQ(s->_smallWeaponBase->enemyTrans.Get(), nullptr);
}

TEST_F(CompanionStep, AWeaponThatTurnsWithThePlayerKeepsToItsMovingPoint) {
  Arm(LootObject::Dianju);
  ASSERT_TRUE(s->FollowRotation);
  w->AddEnemy({0, 0, 1.5f});
  w->Play();
  const Vec3 centre = w->sons->FollowGroup->transform().position();
  Vec3 firstPoint = s->followPos;
  int targeted = 0;
  for (int f = 0; f < 180; ++f) {
    w->Step();
    // Holds whether or not an enemy is targeted: this weapon never leads the companion off its
    // point, which circles the centre at 2.4 m.
    EXPECT_EQ(s->lastTargetPos, s->followPos);
    EXPECT_NEAR(Flat(s->followPos, centre), 2.4f, 0.01f);
    targeted += s->HaveTarget;
  }
  // Makes sure that some of those frames did have a target; otherwise the equality above would
  // show nothing about ignoring it.
  EXPECT_GT(targeted, 0);
  EXPECT_GT(glm::length(s->followPos - firstPoint), 1.f);  // the point went round
}

TEST_F(CompanionStep, WithoutABodyOrAPointTheFormationKeepsWhatItHas) {
  w->body->transform().SetPosition({6, 0, 0});
  w->StepSeconds(0.2);
  const Vec3 group = w->sons->FollowGroup->transform().position();
  EXPECT_LT(glm::length(group - Vec3(6, 0, 0)), 1e-4f);
  const Vec3 point = s->followPos;
  w->player->SetControlledPlayerTrans(nullptr);  // no body under control
  // The body moves 12 m while nobody controls it. A formation still reading the old transform
  // would follow it, so an unchanged position shows that the link was really cut.
  w->body->transform().SetPosition({-6, 0, 0});
  w->StepSeconds(0.2);
  EXPECT_EQ(w->sons->FollowGroup->transform().position(), group);
  EXPECT_EQ(s->followPos, point);
  w->player->SetControlledPlayerTrans(&w->body->transform());
  // The body is under control again and stands at x -6, so the formation has a reason to move. An
  // unchanged place now comes from the missing point alone.
  w->sons->FollowGroup->followPoints.clear();  // a formation short of points
  w->StepSeconds(0.2);
  EXPECT_EQ(s->followPos, point);
}

TEST_F(CompanionStep, ItAttacksOnlyWhileTheGameIsPlayedAndStandsStillWhilePaused) {
  Arm(LootObject::Claw);
  HitDummy* e = w->AddEnemy(s->followPos + Vec3(0, 0, 2.5f));
  w->StepSeconds(3);  // Prepare: it closes in, but does not swing
  EXPECT_TRUE(s->HaveTarget);
  EXPECT_FALSE(s->CanAttack);
  const double before = s->_smallWeaponBase->LastAttackTime;
  EXPECT_EQ(before, 0);
  // Paused before play starts, so there is no frame in between in which it could swing.
  GameManager::Instance()->GamePause();
  w->Play();
  const Vec3 at = s->transform().position();
  const engine::Quat facing = s->transform().rotation();
  // A fresh enemy off to the side would give a running companion a reason to turn or walk, which
  // makes the unchanged facing meaningful.
  w->AddEnemy(s->followPos + Vec3(2, 0, 0));
  w->StepSeconds(1);
  EXPECT_EQ(s->_smallWeaponBase->LastAttackTime, before);
  EXPECT_EQ(s->transform().rotation(), facing);
  EXPECT_LT(glm::length(s->transform().position() - at), 0.05f);
  GameManager::Instance()->GameResume();
  w->StepSeconds(2);
  EXPECT_GT(s->_smallWeaponBase->LastAttackTime, before);
  EXPECT_FALSE(e->hits.empty());
}

}  // namespace

namespace {

struct ScriptedValues : engine::Random {
  std::vector<float> values{0.25f, 0.75f, 0.5f};
  size_t next = 0;
  // Hands out the values in order and starts over after the third. The running index doubles as
  // the number of draws made.
  float Value() override { return values[next++ % values.size()]; }
};

TEST(CompanionIdle, TheIdleStateDrawsItsPaceAnewOnEveryEntry) {
  CompanionWorldOptions o;
  o.withContainer = false;
  CompanionWorld w(o);
  auto scripted = std::make_unique<ScriptedValues>();
  // The world takes ownership of the generator below; this plain pointer stays behind to read the
  // count and is valid as long as the world keeps it.
  ScriptedValues* values = scripted.get();
  w.world().SetRandom(std::move(scripted));
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab("Prefabs/AllItem/Hostage/SonSlime");
  engine::Animator& anim = *go->GetComponent<SonSlime>()->animator;
  w.Step();
  EXPECT_EQ(anim.GetFloat("Idle"), 0.25f);
  anim.SetBool("Moving", true);
  w.Step(2);
  EXPECT_EQ(anim.GetFloat("Idle"), 0.25f);  // walking keeps it
  anim.SetBool("Moving", false);
  w.Step(2);
  // Coming back from walking enters the idle state a second time and so takes the second scripted
  // value.
  EXPECT_EQ(anim.GetFloat("Idle"), 0.75f);
  // Two entries and two draws: nothing is drawn while the state merely continues or while the
  // companion walks.
  EXPECT_EQ(values->next, 2u);
}

}  // namespace
