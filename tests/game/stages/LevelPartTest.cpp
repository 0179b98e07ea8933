// Level parts and their walls in the built stage 1: where the walls stand once the stage has
// set them, the order of an activation, clearing and closing.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/StageControl.h"
#include "game/stages/parts/LogicWall.h"
#include "game/stages/parts/LogicWallControl.h"
#include "game/stages/parts/WallLocker.h"
#include "tests/support/combat/MainStageRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::LevelPart;
using game::LogicWall;
using testing_support::MainStageRun;

namespace {

bool Shown(LogicWall* w) { return w && w->wallGo && w->wallGo->activeSelf(); }

// The crossing volumes stay out of the way: only where the walls are set is looked at.
void SwitchOffTriggers(LevelPart& part) {
  for (auto* wall : {part.logicWallControl->StartWall.Get(), part.logicWallControl->EndWall.Get()})
    if (engine::Transform* t = wall->transform().Find("Trigger")) t->object().SetActive(false);
}

TEST(LevelPart, WallsAreSetByWhereTheBodyStandsAtTheStart) {
  struct Case {
    const char* part;
    float offset;  // from the part's start wall, along z
    bool startShown, endShown, active;
  };
  const Case cases[] = {
      // A battle part: its end wall closes; the start wall closes behind a body past it, which
      // does not start the part.
      {"Battle_S_1", -2, false, true, false},
      {"Battle_S_1", 0, false, true, false},  // at the wall counts as before it
      {"Battle_S_1", 3, true, true, false},
      // A rest part: its exit starts open; a body inside it starts it at once.
      {"Start", -2, false, false, false},
      {"Start", 0, false, false, false},
      {"Start", 3, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.part) + " at " + std::to_string(c.offset));
    MainStageRun s;
    LevelPart* part = s.Part(c.part);
    ASSERT_NE(part, nullptr);
    for (LevelPart* p : s.Parts()) SwitchOffTriggers(*p);
    const float wallZ = part->logicWallControl->StartWall->transform().position().z;
    s.PlaceHero({0, 0, wallZ + c.offset});
    s.world().StepSeconds(0.3);
    EXPECT_EQ(Shown(part->logicWallControl->StartWall.Get()), c.startShown);
    EXPECT_EQ(Shown(part->logicWallControl->EndWall.Get()), c.endShown);
    EXPECT_EQ(part->IsActive, c.active);
  }
}

TEST(LevelPart, ActivationRunsInOrderAndWakesTheContainerAfterRealTime) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  LevelPart* part = s.Part("Battle_M_2");
  ASSERT_NE(part, nullptr);
  game::EnemyContainer* container = part->enemyContainer.Get();
  ASSERT_NE(container, nullptr);

  struct Seen {
    bool current = false, active = false, marked = false, containerAwake = true;
  } seen;
  int events = 0;
  auto listener = game::Callback<>(s.manager(), [&] {
    ++events;
    seen.current = game::StageControl::Instance()->CurrentLevelPartObject() == part;
    seen.active = part->IsActive;
    seen.marked = s.manager()->currentBattlePartIndex == 1;
    seen.containerAwake = container->IsActive();
  });
  game::EventManager::StartListening(game::EventNames::EVENT_LEVELPART_ACTIVE, listener);

  // Paused: the container still wakes 0.02 s of real time later.
  game::QuindleUtils::TimeScale(0);
  part->ActiveLevelPart();
  EXPECT_EQ(events, 1);
  EXPECT_TRUE(seen.current);
  EXPECT_TRUE(seen.active);
  EXPECT_TRUE(seen.marked);
  EXPECT_FALSE(seen.containerAwake);
  s.world().Step();
  EXPECT_FALSE(container->IsActive());
  s.world().Step();
  EXPECT_TRUE(container->IsActive());
  game::EventManager::StopListening(game::EventNames::EVENT_LEVELPART_ACTIVE, listener);
  game::QuindleUtils::ResetTimeScale();
}

TEST(LevelPart, ClearingOpensTheExitOnceAndCrossingClosesItBehind) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  LevelPart* part = s.Part("Battle_S_1");
  LogicWall* end = part->logicWallControl->EndWall.Get();
  game::WallLocker* locker = end->wallGo->GetComponentInChildren<game::WallLocker>(true);
  ASSERT_NE(locker, nullptr);

  part->LevelClear();  // never activated: nothing
  EXPECT_TRUE(Shown(end));

  part->ActiveLevelPart();
  s.world().StepSeconds(0.1);
  part->LevelClear();
  EXPECT_FALSE(part->IsActive);
  EXPECT_FALSE(Shown(end));
  EXPECT_TRUE(part->enemyContainer->IsClear());
  EXPECT_TRUE(part->IsFinshDoorOpen);
  EXPECT_FLOAT_EQ(part->FinishDoorTargetPos.z, locker->transform().position().z + 10);
  EXPECT_EQ(s.manager()->currentBattlePartIndex, 0);
  part->LevelClear();  // a second clear changes nothing
  EXPECT_FALSE(part->IsActive);

  // Crossing the open exit closes it behind the player, tells the bus and puts the arrow out.
  int passes = 0;
  auto onPass = game::Callback<>(s.manager(), [&] { ++passes; });
  game::EventManager::StartListening(game::EventNames::EVENT_DOOR_PASS, onPass);
  end->Show(true, false);
  game::EventManager::StopListening(game::EventNames::EVENT_DOOR_PASS, onPass);
  EXPECT_TRUE(Shown(end));
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(part->IsFinshDoorOpen);
  EXPECT_FALSE(part->IsActive);
}

TEST(LevelPart, TheCountOnTheLockIsThePartsOwn) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  LevelPart* part = s.Part("Battle_S_1");
  game::WallLocker* locker = part->logicWallControl->EndWall->wallGo->GetComponentInChildren<game::WallLocker>(true);
  part->ActiveLevelPart();
  s.world().StepSeconds(0.1);
  EXPECT_EQ(locker->killEnemy, 0);
  EXPECT_EQ(locker->totalEnemy, part->enemyContainer->needKillEnemyCount);
  // A kill elsewhere is heard but does not count here.
  game::EventManager::TriggerEvent<game::EnemyBase*>(game::EventNames::EVENT_KILL_ENEMY, nullptr);
  EXPECT_EQ(locker->killEnemy, 0);
  ASSERT_FALSE(part->enemyContainer->aliveEnemyList.empty());
  game::EnemyBase* e = part->enemyContainer->aliveEnemyList.front().Get();
  ASSERT_NE(e, nullptr);
  e->Dead(game::HitBoxData{});
  EXPECT_EQ(locker->killEnemy, 1);
}

}  // namespace
