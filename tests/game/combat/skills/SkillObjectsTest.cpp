// The skill objects: which scenes make them, the shield's layers and regrowth, following the
// controlled body, and display copies.
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/combat/skills/ISkillControl.h"
#include "game/combat/skills/SkillControl.h"
#include "game/combat/skills/SkillShield.h"
#include "game/combat/skills/SkillWing.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "tests/support/combat/BulletLog.h"
#include "tests/support/combat/CompanionWorld.h"

#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::CompanionWorld;
using testing_support::CompanionWorldOptions;

namespace {

// Builds scenes at a chosen top level and checks the shield and wing objects that the skill
// control makes there: which scenes have them, how shield layers are spent and regrown, how both
// follow the player, and how the drone fires. Stage fixes the scene and level, and Made then looks
// up the finished object in the control of that scene. The returned world must stay alive while
// those objects are used. Most timing checks sit just before and just after the expected moment,
// because events fall on whole frames.
std::unique_ptr<CompanionWorld> Stage(const char* scene, int topLevel) {
  CompanionWorldOptions o;
  o.scene = scene;
  o.topLevel = topLevel;
  o.withContainer = false;
  return std::make_unique<CompanionWorld>(o);
}

// Gives null both for a skill that was not made and for one whose object is gone. It uses find
// because indexing the map would add an empty entry.
SkillBase* Made(SkillType t) {
  auto& dict = SkillControl::Instance()->skillDict;
  auto it = dict.find(t);
  return it == dict.end() ? nullptr : it->second.Get();
}

TEST(SkillObjects, OnlyTheMainStageTheSurviveStageAndTheHubMakeThem) {
  // At top level 20 the shipped table gives every skill.
  struct Case {
    const char* scene;
    bool made;
  } cases[] = {{"MainStage", true}, {"SurviveStage", true}, {"Mainbase", true}, {"GameSceneReal", false}, {"Race", false},
               {"MergeScene", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    auto w = Stage(c.scene, 20);
    SkillBase* shield = Made(SkillType::Shield);
    SkillBase* wing = Made(SkillType::Wing);
    EXPECT_EQ(shield != nullptr, c.made);
    EXPECT_EQ(wing != nullptr, c.made);
    if (shield) {
      EXPECT_EQ(&shield->transform().parent()->object(), &w->player->object());
      EXPECT_EQ(shield->skillLevel, 5);
      EXPECT_FALSE(shield->IsSkillShowOnly);
    }
    // The numbers apply everywhere.
    EXPECT_EQ(ISkillControl::Instance().GetSkillLevel(SkillType::AttachDuration), 4);
    EXPECT_EQ(SkillControl::Instance()->GetSlotNumber(), 5);
    // The call spends a layer if there is one, so its answer also shows whether a shield object
    // exists.
    EXPECT_EQ(ISkillControl::Instance().UseShield(), c.made);
  }
}

TEST(SkillObjects, NoLevelMakesNothing) {
  auto w = Stage("MainStage", 1);
  EXPECT_EQ(Made(SkillType::Shield), nullptr);
  // Level 0 is refused by the factory itself, not only by the control that normally calls it.
  EXPECT_EQ(SkillBase::CreateSkill(SkillType::Shield, 0, nullptr), nullptr);
  EXPECT_FALSE(ISkillControl::Instance().UseShield());
}

TEST(SkillObjects, TheShieldAbsorbsWholeHitsAndRegrowsALayerEveryRestoreTime) {
  auto w = Stage("MainStage", 16);  // shield level 4: two layers, 5 s each
  auto* shield = dynamic_cast<SkillShield*>(Made(SkillType::Shield));
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->shieldNumber, 2);
  EXPECT_EQ(shield->restoreTime, 5);
  // Writes one digit for each display object. Two layers show as "010", one as "100" and none as
  // "000": a single object stands for the whole count, and they do not add up.
  auto shown = [&] {
    std::string s;
    for (auto& l : shield->shieldList) s += l->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "010");
  ISkillControl& skills = ISkillControl::Instance();
  // The record of played feedback is static. Clearing it lets the count of 2 below prove that the
  // third, unabsorbed hit plays nothing.
  FeedbackPlayer::ClearPlayed();
  EXPECT_TRUE(skills.UseShield());
  EXPECT_EQ(shown(), "100");
  w->StepSeconds(1);
  EXPECT_TRUE(skills.UseShield());  // the clock keeps its second
  EXPECT_EQ(shown(), "000");
  EXPECT_FALSE(skills.UseShield());
  EXPECT_EQ(FeedbackPlayer::Played().size(), 2u);
  EXPECT_EQ(shield->currentShieldNumber, 0);
  // The clock has run since the first hit, so this reaches 1 + 3.9 = 4.9 seconds, just short of
  // the 5 needed. The next 0.2 crosses it.
  w->StepSeconds(3.9);
  EXPECT_EQ(shield->currentShieldNumber, 0);
  w->StepSeconds(0.2);  // 5 s after the first absorbed hit
  EXPECT_EQ(shield->currentShieldNumber, 1);
  EXPECT_EQ(shown(), "100");
  // A pause stops the clock.
  QuindleUtils::TimeScale(0);
  w->StepSeconds(20);
  EXPECT_EQ(shield->currentShieldNumber, 1);
  QuindleUtils::ResetTimeScale();
  // About 0.1 second was left over from the last regrowth, so 4.8 more makes about 4.9 and the
  // layer is still missing. The following 0.3 completes it.
  w->StepSeconds(4.8);
  EXPECT_EQ(shield->currentShieldNumber, 1);
  w->StepSeconds(0.3);
  EXPECT_EQ(shield->currentShieldNumber, 2);
  EXPECT_EQ(shown(), "010");
  w->StepSeconds(20);  // full: the clock stands
  EXPECT_EQ(shield->currentTime, 0);
}

TEST(SkillObjects, TheShieldStaysOnTheControlledBodyAndGrowsWithIt) {
  auto w = Stage("MainStage", 2);
  SkillBase* shield = Made(SkillType::Shield);
  ASSERT_NE(shield, nullptr);
  // Kept as the base because the shield's size is its own scale times the body's: with the body at
  // 2 it must be twice this value.
  const float own = shield->saveScale;
  w->body->transform().SetPosition({4, 0, -3});
  w->body->transform().SetLocalScale(engine::Vec3(2));
  w->Step();
  EXPECT_LT(glm::length(shield->transform().position() - engine::Vec3(4, 0, -3)), 1e-5f);
  EXPECT_FLOAT_EQ(shield->transform().localScale().x, 2 * own);
  // Without a body under control it stays where it is.
  w->player->SetControlledPlayerTrans(nullptr);
  w->body->transform().SetPosition({9, 0, 9});
  w->Step();
  EXPECT_LT(glm::length(shield->transform().position() - engine::Vec3(4, 0, -3)), 1e-5f);
}

TEST(SkillObjects, ADisplayCopyStaysUnderItsRootAndNeitherFollowsNorFights) {
  // This scene makes no skill objects of its own, so the copy comes straight from the factory.
  auto w = Stage("MergeScene", 20);
  engine::SceneObject* point = w->world().CreateObject("SkillPoint");
  // The root is lifted to height 5, away from the player, so a copy that followed anyone would be
  // seen to leave it.
  point->transform().SetPosition({0, 5, 0});
  SkillBase* copy = SkillBase::CreateSkill(SkillType::Wing, 2, point);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->IsSkillShowOnly);
  EXPECT_FALSE(copy->isFollowPlayer);
  w->AddEnemy({1, 0, 1});
  w->Play();
  w->StepSeconds(2);
  EXPECT_LT(glm::length(copy->transform().position() - engine::Vec3(0, 5, 0)), 1e-5f);
}

}  // namespace

namespace {

TEST(SkillObjects, TheDroneFiresAVolleyAtWhereTheEnemyStoodThenWaitsAFullCooldown) {
  auto w = Stage("MainStage", 13);  // drone level 3: three bullets 0.05 s apart, 1.2 s cooldown, 12 each
  auto* drone = dynamic_cast<SkillWing*>(Made(SkillType::Wing));
  ASSERT_NE(drone, nullptr);
  ASSERT_EQ(drone->bulletNumber, 3);
  BulletPool::SetEnabled(false);
  testing_support::BulletLog log(w->world());
  testing_support::HitDummy* enemy = w->AddEnemy({0, 0, 6});
  w->Play();
  // Stops at the first shot, so the enemy can be moved while the rest of the volley is still to
  // come.
  for (int f = 0; f < 10 && log.shots.empty(); ++f) {
    w->Step();
    log.Scan();
  }
  ASSERT_EQ(log.shots.size(), 1u);
  const engine::Vec3 aim = enemy->transform().position() + engine::Vec3(0, 1, 0);
  enemy->transform().SetPosition({3, 0, 6});  // it moves; the volley keeps its aim
  // At 60 frames a second this is about 3.3 seconds. The second volley starts roughly 1.35 seconds
  // after the first, so at least six shots fit in.
  for (int f = 0; f < 200; ++f) {
    w->Step();
    log.Scan();
  }
  BulletPool::SetEnabled(true);
  ASSERT_GE(log.shots.size(), 6u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& s = log.shots[i];
    // 0.9999 allows under one degree of error. Aiming at the moved enemy, 3 to the side at a
    // distance of 6, would be off by about 27 degrees.
    EXPECT_GT(glm::dot(s.forward, engine::math::Normalized(aim - s.position)), 0.9999f) << i;
    EXPECT_EQ(s.data.damage, 12);
    EXPECT_EQ(s.data.startSpeed, 45);
    EXPECT_TRUE(s.data.isSmallWeapon);
    if (i > 0) {
      // Shots fall on whole frames, so each gap may differ by one frame, 1/60 of a second.
      EXPECT_NEAR(s.time - log.shots[i - 1].time, 0.05, 1.0 / 60 + 1e-6);
    }
  }
  // The next volley: a full cooldown after the wait that follows the last bullet.
  EXPECT_NEAR(log.shots[3].time - log.shots[2].time, 0.05 + 1.2, 2.0 / 60 + 1e-6);
}

TEST(SkillObjects, TheDroneTrailsTheFollowPointFasterTheFartherBehind) {
  auto w = Stage("MainStage", 4);
  auto* drone = dynamic_cast<SkillWing*>(Made(SkillType::Wing));
  ASSERT_NE(drone, nullptr);
  // Set directly to open a gap of 10, so that the drone's approach can be measured from a known
  // start.
  drone->currentPos = {10, 0, 0};  // the container's point is at the origin
  std::vector<float> gaps;
  for (int s = 0; s < 4; ++s) {
    // Samples the gap every 6 frames. Equal spans make the differences between samples comparable
    // as speeds.
    w->Step(6);
    gaps.push_back(glm::length(drone->currentPos));
  }
  for (size_t i = 1; i < gaps.size(); ++i) EXPECT_LT(gaps[i], gaps[i - 1]);
  EXPECT_GT(gaps[0] - gaps[1], gaps[2] - gaps[3]);  // it slows as it closes in
  EXPECT_EQ(drone->transform().position(), drone->currentPos);
  w->StepSeconds(10);
  EXPECT_LT(glm::length(drone->currentPos), 0.1f);  // within 0.1 it stops
}

}  // namespace
