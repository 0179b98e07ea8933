// A main stage played from the landing to the reward, driven only by the stick and the
// screen's buttons, and back to the hub; and every stage of the campaign cleared part by part
// to its door.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/ui/Button.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/finish/ChestTrigger.h"
#include "game/stages/finish/CageTrigger.h"
#include "game/stages/finish/DoorTrigger.h"
#include "game/stages/finish/GetBuilderPanel.h"
#include "game/stages/loot/LootKey.h"
#include "game/stages/parts/LogicWall.h"
#include "game/stages/parts/LogicWallControl.h"
#include "tests/support/combat/MainStageRun.h"
#include "tests/support/combat/StagePilot.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

using game::GameState;
using testing_support::MainStageRun;

namespace {

GameState State() { return game::GameManager::mGameState(); }

TEST(MainStageScenario, StageOneFromTheLandingToTheClaimAndHome) {
  MainStageRun s(1);
  ASSERT_TRUE(s.Land());
  EXPECT_EQ(State(), GameState::Prepare);
  testing_support::StagePilot pilot(s.world());
  ASSERT_TRUE(pilot.PlayUntil([] { return State() == GameState::Success; }, 300)) << pilot.Describe();
  EXPECT_EQ(s.manager()->currentBattlePartIndex, s.manager()->battlePartCount - 1);
  for (game::LevelPart* p : s.Parts()) EXPECT_FALSE(p->IsActive) << p->object().name();

  // The victory panel: claim, the icons fly, and 2.5 s later the stage is paid and left.
  pilot.Step();  // the finger comes off the stick
  game::GameData& data = game::GameData::Instance();
  const int coins = data.GetResourceByType(game::ResType::Coin);
  testing_support::UiDriver(s.world()).Click("Common/UIRoot/CanvasUI/SuccessPanel/Box/Claim");
  s.world().StepSeconds(2.6);
  EXPECT_GE(data.GetResourceByType(game::ResType::Coin), coins + 100);  // loot still flying in adds to it
  EXPECT_EQ(s.game.store().GetInt("StageLevel"), 2);
  EXPECT_EQ(s.game.store().GetInt("Process_FinishFirstStage"), 1);
  s.world().StepSeconds(8);
  EXPECT_EQ(s.world()->scenes().activeSceneName(), "Mainbase");
}

// Each stage: every fighting part activated by walking in and cleared at its quota by its
// enemies' deaths, the boss's key taken, the reward opened and the door entered.
void ClearToTheDoor(int level) {
  SCOPED_TRACE("stage " + std::to_string(level));
  testing_support::TestWorldOptions options;
  options.frameSeconds = 1.0 / 30;
  MainStageRun s(level, options);
  ASSERT_TRUE(s.Land());
  // The navigation mesh joins the stand point to the boss.
  {
    game::LevelPart* boss = s.Parts().back();
    game::EnemyBase* bossEnemy = nullptr;
    for (game::EnemyBase* e : boss->object().GetComponentsInChildren<game::EnemyBase>(false))
      if (e->IsBossKind() || e->IsBoss()) bossEnemy = e;
    ASSERT_NE(bossEnemy, nullptr);
    EXPECT_TRUE(engine::NavMesh::HasCompletePath(s.Parts().front()->logicWallControl->standPointTrans->position(),
                                                 bossEnemy->transform().position()));
  }
  game::GameManager::Instance()->ChangeGameState(GameState::Playing);
  s.players()->IsPlayerDebug = true;  // the enemies' hits do not end the walk
  for (game::LevelPart* part : s.Parts()) {
    SCOPED_TRACE(part->object().name());
    if (part->IsRestPart()) continue;
    // Just past the start wall: its trigger starts the part.
    s.PlaceHero(part->logicWallControl->StartWall->transform().position() + engine::Vec3(0, 0, 0.8f));
    s.world().StepSeconds(0.2);
    ASSERT_TRUE(part->IsActive);
    ASSERT_TRUE(part->enemyContainer->IsActive());
    game::EnemyContainer* c = part->enemyContainer.Get();
    game::EnemyBase* boss = c->mBossEnemy.Get();
    for (const auto& ref : std::vector(c->aliveEnemyList))
      if (game::EnemyBase* e = ref.Get(); e && e != boss) e->Dead(game::HitBoxData{});
    if (boss) boss->Dead(game::HitBoxData{});
    s.world().StepSeconds(1.6);
    ASSERT_FALSE(part->IsActive);
    ASSERT_TRUE(c->IsClear());
  }
  game::LootKey* key = s.world()->FindObjectOfType<game::LootKey>();
  ASSERT_NE(key, nullptr);
  // Taken as a touch takes it (the touch itself is the pilot's road above): a dying escort
  // can push the key into a corner the hero is not placed in.
  s.PlaceHero(key->transform().position());
  if (!key->isLoot) key->LootItem();
  s.world().StepSeconds(1);  // the key may be spent at once on a chest it fell beside
  bool opened = false;
  for (game::ChestTrigger* chest : s.world()->FindObjectsOfType<game::ChestTrigger>()) {
    s.PlaceHero(chest->transform().position());
    opened = true;
  }
  for (game::CageTrigger* cage : s.world()->FindObjectsOfType<game::CageTrigger>()) {
    s.PlaceHero(cage->transform().position());
    opened = true;
    s.world().StepSeconds(2);
    if (game::GetBuilderPanel* popup = s.world()->FindObjectOfType<game::GetBuilderPanel>()) popup->Close();
  }
  ASSERT_TRUE(opened);
  s.world().StepSeconds(6);  // the biggest chest throws for 3.5 s after it opens
  game::DoorTrigger* door = s.world()->FindObjectOfType<game::DoorTrigger>();
  ASSERT_NE(door, nullptr);
  s.PlaceHero(door->transform().position());
  s.world().StepSeconds(0.5);
  EXPECT_EQ(State(), GameState::Success);
  EXPECT_TRUE(s.world()->resources().errors().empty()) << s.world()->resources().errors().front();
}

// One chapter of ten stages a test, so that the campaign runs in parallel.
class EveryChapter : public testing::TestWithParam<int> {};

TEST_P(EveryChapter, ClearsStageByStagePartByPartToTheDoor) {
  const int chapter = GetParam();
  for (int level = (chapter - 1) * 10 + 1; level <= chapter * 10; ++level) {
    ClearToTheDoor(level);
    if (testing::Test::HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(MainStageScenario, EveryChapter,
                         testing::Range(1, game::MainStageManager::maxMainLevel / 10 + 1));

}  // namespace
