// The shipped cleaning content: every row's lists, its stage with a floor, a goal under the
// hole, a reachable target and well-made pieces, spawner templates without a score, and the
// heads-up marks rising within the bar.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/CleanStageTemplate.h"
#include "game/stages/modes/clean/CleansweepingTitlePanel.h"
#include "game/stages/modes/clean/ClearRubbishControl.h"
#include "game/stages/modes/clean/PlayerClearRubbish.h"
#include "game/stages/modes/clean/Ring.h"
#include "game/stages/modes/clean/RubbishCreater.h"
#include "game/stages/modes/race/RaceScore.h"
#include "tests/support/GameHarness.h"
#include "tests/support/combat/CleanRun.h"

#include <charconv>
#include "tests/support/ChestList.h"

#include <gtest/gtest.h>

namespace {

using testing_support::FourIntegers;

// One world serves the whole table: a stage is built, checked and destroyed, and a frame is
// stepped, before the next row, so stages don't pile up on one another. A failed ASSERT ends the
// whole test, leaving the rows after it and the two counts at the end unchecked.
TEST(CleanContent, EveryRowHasAWellMadeStage) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  run->LoadScene("LoadingBlankScene");
  run->Step();
  const auto rows = game::CleanStageTemplate::Lis();
  int clean = 0, sweeping = 0;
  for (const game::CleanStageTemplate* row : rows) {
    SCOPED_TRACE("row " + row->key);
    // With a start position of 0, rfind matches at the front of the key or not at all, so this is
    // a prefix test. Every key without the prefix counts as a clean one.
    const bool isSweeping = row->key.rfind("Sweeping", 0) == 0;
    (isSweeping ? sweeping : clean) += 1;
    EXPECT_TRUE(FourIntegers(row->coin)) << row->coin;
    EXPECT_TRUE(FourIntegers(row->diamond)) << row->diamond;
    // The log is shared by all rows. Its length is taken before the stage is built, so the check
    // below covers what this stage logs while it is built and counted.
    const size_t errorsBefore = run->log().lines().size();
    engine::SceneObject* stage = (*run)->Instantiate(row->path + row->prefab);
    ASSERT_NE(stage, nullptr);
    game::Ring* ring = stage->GetComponentInChildren<game::Ring>();
    game::ClearRubbishControl* goal = stage->GetComponentInChildren<game::ClearRubbishControl>();
    game::PlayerClearRubbish* robot = stage->GetComponentInChildren<game::PlayerClearRubbish>();
    ASSERT_TRUE(ring && goal && robot);
    EXPECT_EQ(robot->DropHight, isSweeping);
    EXPECT_EQ(ring->object().layer(), 6);
    EXPECT_EQ(ring->ringDatas.size(), 4u);
    // Strictly wider from one level to the next, so two equal radii fail. The trigger check below
    // relies on this order when it takes the last entry as the widest hole.
    for (size_t i = 1; i < ring->ringDatas.size(); ++i) EXPECT_GT(ring->ringDatas[i].innerRadius, ring->ringDatas[i - 1].innerRadius);
    // The goal stands under the hole, wider than its widest.
    ASSERT_TRUE(ring->tran_Target);
    const engine::Vec3 hole = ring->tran_Target->position();
    const engine::Vec3 g = goal->transform().position();
    EXPECT_NEAR(g.x, hole.x, 1e-3);
    EXPECT_NEAR(g.z, hole.z, 1e-3);
    EXPECT_LT(g.y, 0);
    auto* trigger = goal->object().GetComponent<engine::BoxCollider>();
    ASSERT_TRUE(trigger && trigger->isTrigger());
    // The size is a full width and the hole is given by its radius, hence the doubling: a widest
    // radius of 3 needs a trigger wider than 6.
    EXPECT_GT(trigger->size().x, 2 * ring->ringDatas.back().innerRadius);
    EXPECT_GE(trigger->size().y, 60);
    // Every placed piece passes the goal's checks, and the target is positive.
    goal->DebugLog = true;
    // This call has to come before the next line, because it works out i_AllRubbish. The strict
    // comparison there means that a stage can be won with some rubbish still lying about.
    EXPECT_GT(goal->InitRubbishCount(), 0);
    EXPECT_LT(goal->i_WinScore, goal->i_AllRubbish);
    for (size_t i = errorsBefore; i < run->log().lines().size(); ++i)
      EXPECT_EQ(run->log().lines()[i].level, engine::LogLevel::Info) << run->log().lines()[i].text;
    for (game::RubbishCreater* s : stage->GetComponentsInChildren<game::RubbishCreater>()) {
      // An empty list would let the loop below pass without looking at a single template.
      ASSERT_FALSE(s->lis_Rubbishs.empty());
      for (const std::string& path : s->lis_Rubbishs) {
        engine::SceneObject* t = (*run)->Instantiate(path);
        ASSERT_NE(t, nullptr) << path;
        // The goal counts a spawner by its i_Count, one per piece, so its templates carry no score
        // of their own.
        EXPECT_EQ(t->GetComponent<game::RaceScore>(), nullptr) << path;
        EXPECT_EQ(t->layer(), 8) << path;
        (*run)->Destroy(t);
      }
    }
    (*run)->Destroy(stage);
    run->Step();
  }
  // The counts also catch a table that was read short or empty, for which the loop above would
  // find nothing wrong.
  EXPECT_EQ(clean, 20);
  EXPECT_EQ(sweeping, 20);
}

TEST(CleanContent, TheHeadsUpMarksRiseWithinTheBar) {
  for (game::CleanType t : {game::CleanType::Clean, game::CleanType::Sweeping}) {
    testing_support::CleanRun r(t);
    game::CleansweepingTitlePanel* title = r.title();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->chests.size(), 4u);
    // Starting from 0 with a strict comparison puts the first mark above the bar's start and keeps
    // any two marks apart. The last one may sit at exactly 1, the bar's end.
    float last = 0;
    for (const game::ChestsData& c : title->chests) {
      EXPECT_GT(c.fill, last);
      EXPECT_LE(c.fill, 1);
      EXPECT_GT(c.size, 0);
      EXPECT_TRUE(c.icon);
      last = c.fill;
    }
  }
}

}  // namespace
