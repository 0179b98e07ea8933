// The skill objects: which scenes make them, the shield's layers and regrowth, following the
// controlled body, and display copies.
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/skills/ISkillControl.h"
#include "game/combat/skills/SkillControl.h"
#include "game/combat/skills/SkillShield.h"
#include "game/combat/skills/SkillWing.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "tests/support/CompanionWorld.h"

#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::CompanionWorld;
using testing_support::CompanionWorldOptions;

namespace {

std::unique_ptr<CompanionWorld> Stage(const char* scene, int topLevel) {
  CompanionWorldOptions o;
  o.scene = scene;
  o.topLevel = topLevel;
  o.withContainer = false;
  return std::make_unique<CompanionWorld>(o);
}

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
    EXPECT_EQ(ISkillControl::Instance().UseShield(), c.made);
  }
}

TEST(SkillObjects, NoLevelMakesNothing) {
  auto w = Stage("MainStage", 1);
  EXPECT_EQ(Made(SkillType::Shield), nullptr);
  EXPECT_EQ(SkillBase::CreateSkill(SkillType::Shield, 0, nullptr), nullptr);
  EXPECT_FALSE(ISkillControl::Instance().UseShield());
}

TEST(SkillObjects, TheShieldAbsorbsWholeHitsAndRegrowsALayerEveryRestoreTime) {
  auto w = Stage("MainStage", 16);  // shield level 4: two layers, 5 s each
  auto* shield = dynamic_cast<SkillShield*>(Made(SkillType::Shield));
  ASSERT_NE(shield, nullptr);
  EXPECT_EQ(shield->shieldNumber, 2);
  EXPECT_EQ(shield->restoreTime, 5);
  auto shown = [&] {
    std::string s;
    for (auto& l : shield->shieldList) s += l->activeSelf() ? '1' : '0';
    return s;
  };
  EXPECT_EQ(shown(), "010");
  ISkillControl& skills = ISkillControl::Instance();
  FeedbackPlayer::ClearPlayed();
  EXPECT_TRUE(skills.UseShield());
  EXPECT_EQ(shown(), "100");
  w->StepSeconds(1);
  EXPECT_TRUE(skills.UseShield());  // the clock keeps its second
  EXPECT_EQ(shown(), "000");
  EXPECT_FALSE(skills.UseShield());
  EXPECT_EQ(FeedbackPlayer::Played().size(), 2u);
  EXPECT_EQ(shield->currentShieldNumber, 0);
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
  auto w = Stage("MergeScene", 20);
  engine::SceneObject* point = w->world().CreateObject("SkillPoint");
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
