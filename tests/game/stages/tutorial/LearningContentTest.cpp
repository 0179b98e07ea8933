// The shipped tutorial and hub gates: one lesson component of the right kind for each of the
// eight lessons, each bound to what it watches; one gate per gate stage, in stage order.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Renderer.h"
#include "engine/physics/Collider.h"
#include "game/base/MainBaseControl.h"
#include "game/enemies/EnemyContainer.h"
#include "game/stages/StageControl.h"
#include "game/stages/gates/StageTrigger.h"
#include "game/stages/tutorial/AttachingLearning.h"
#include "game/stages/tutorial/AttackLearning.h"
#include "game/stages/tutorial/LeaveLearning.h"
#include "game/stages/tutorial/MoveLearning.h"
#include "game/stages/tutorial/StartAttachingLearning.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <typeinfo>

namespace {

using game::LearningType;

// Loads the shipped tutorial and hub scenes in a fresh game run and checks the wiring they carry,
// not how it behaves in play. The first test indexes the lessons of LearningScene by their
// learningType, then checks each one's class and references. The second loads Mainbase and walks
// the gate list and StageControl's stage list side by side, so position in the list matters as
// much as content.
TEST(LearningContent, EachLessonHasOneComponentOfItsKind) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  run->LoadScene("LearningScene");
  EXPECT_FALSE(run->log().ContainsError("LearningScene")) << "the scene loads without errors";
  std::map<LearningType, const game::LearningBase*> lessons;
  for (const game::LearningBase* l : run->world().FindObjectsOfType<game::LearningBase>(true)) {
    // Counted before the entry is written, because the assignment below would quietly replace an
    // earlier lesson of the same type.
    EXPECT_EQ(lessons.count(l->learningType), 0u) << game::EnumName(l->learningType) << " twice";
    lessons[l->learningType] = l;
  }
  ASSERT_EQ(lessons.size(), 8u);
  auto is = [&](LearningType t, const std::type_info& kind) {
    SCOPED_TRACE(game::EnumName(t));
    ASSERT_EQ(lessons.count(t), 1u);
    // typeid on the dereferenced pointer gives the object's real class, so a plain LearningBase or
    // a further subclass would not match.
    EXPECT_EQ(typeid(*lessons[t]), kind);
  };
  is(LearningType::Move, typeid(game::MoveLearning));
  is(LearningType::StartAttach, typeid(game::StartAttachingLearning));
  for (LearningType t : {LearningType::Attaching, LearningType::Attaching2}) is(t, typeid(game::AttachingLearning));
  for (LearningType t : {LearningType::Attack, LearningType::Attack2}) {
    is(t, typeid(game::AttackLearning));
    const auto* a = static_cast<const game::AttackLearning*>(lessons[t]);
    ASSERT_TRUE(a->enemyContainer);
    // The attack lesson ends when its container's quota is reached, so this number sets how many
    // kills the player needs.
    EXPECT_EQ(a->enemyContainer->needKillEnemyCount, 3);
    EXPECT_TRUE(a->killPanel);
    EXPECT_TRUE(a->mFillProgress);
  }
  for (LearningType t : {LearningType::Leave, LearningType::Leave2}) {
    is(t, typeid(game::LeaveLearning));
    EXPECT_TRUE(static_cast<const game::LeaveLearning*>(lessons[t])->wallGo);
  }
  EXPECT_TRUE(static_cast<const game::MoveLearning*>(lessons[LearningType::Move])->playerBase);
}

TEST(GateContent, EachGateStageHasItsGateInStageOrder) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  run->LoadScene("Mainbase");
  auto* control = run->world().FindObjectOfType<game::MainBaseControl>(true);
  ASSERT_NE(control, nullptr);
  const auto& stages = game::StageControl::Instance()->_stageControls;
  // Equal sizes are asserted first, since the loop uses one index for both lists.
  ASSERT_EQ(control->stageTriggers.size(), stages.size());
  for (size_t i = 0; i < stages.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(control->stageTriggers[i]);
    auto* gate = control->stageTriggers[i]->object().GetComponent<game::StageTrigger>();
    ASSERT_NE(gate, nullptr);
    // Compared by position, so two gates that swapped places fail here even though both exist.
    EXPECT_EQ(gate->stageNo, stages[i].stageNo);
    EXPECT_NE(gate->Config(), nullptr);
    EXPECT_EQ(gate->partProgressList.size(), 4u);
    EXPECT_TRUE(gate->baseTrigger && gate->unlockTrigger && gate->StageName && gate->LockNumber && gate->timeCountDownText);
  }
}

}  // namespace
