// The shipped race content: every row's lists and maximum, its track's parts in order with the
// offered car in the battle part and the finish last, the maximum equal to what the targets are
// worth, and every offered car with a template and a race body whose collider is longer than
// its largest step (so no target slips between two steps).
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/enemies/kinds/RaceEnemy.h"
#include "game/stages/buildings/Building.h"
#include "game/stages/modes/race/RacePlayer.h"
#include "game/stages/modes/race/RaceScore.h"
#include "game/stages/offered/AdEnemyRace.h"
#include "game/stages/offered/OfferedEnemyHolder.h"
#include "game/stages/parts/LevelPart.h"
#include "tests/support/GameHarness.h"

#include "tests/support/ChestList.h"

#include <gtest/gtest.h>

#include <charconv>
#include <set>

namespace {

using testing_support::FourIntegers;

// Tables and prefabs are loaded through a live world, because a track can be judged only once it
// is instantiated. The first loop builds each row's track, reads its parts, targets and buildings,
// destroys it, and collects the names of the cars the rows offer. The second loop then takes each
// collected name and builds the two prefabs derived from it, the enemy and the player's car. The
// asserts guard the pointers and indexes used after them, so a missing prefab ends the test there
// instead of crashing it.
TEST(RaceContent, EveryRowHasAWellFormedTrack) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  run->LoadScene("LoadingBlankScene");
  run->Step();
  game::GameData::Instance().CurrentGameType = game::GameType::Race;
  const auto rows = game::RaceStageTemplate::Lis();
  ASSERT_GE(rows.size(), 20u);
  // A set, so a car offered by several rows is loaded once below and the final count is of
  // distinct names.
  std::set<std::string> cars;
  for (const game::RaceStageTemplate* row : rows) {
    SCOPED_TRACE("row " + row->key);
    EXPECT_GT(row->maxScore, 0);
    EXPECT_TRUE(FourIntegers(row->coin)) << row->coin;
    EXPECT_TRUE(FourIntegers(row->diamond)) << row->diamond;
    EXPECT_TRUE(FourIntegers(row->card)) << row->card;
    for (const std::string& car : game::OfferedEnemyHolder::SplitKinds(row->adCharacter)) cars.insert(car);

    engine::SceneObject* track = (*run)->Instantiate(row->path + row->prefab);
    ASSERT_NE(track, nullptr);
    std::vector<game::PartType> order;
    bool carInBattle = false;
    for (game::LevelPart* part : track->GetComponentsInChildren<game::LevelPart>(true)) {
      order.push_back(part->mPartType);
      EXPECT_TRUE(part->logicWallControl) << part->object().name();
      if (part->mPartType == game::PartType::BattlePart)
        if (auto* holder = part->object().GetComponentInChildren<game::AdEnemyRace>(true))
          carInBattle = holder->standPoints.size() == 1 && holder->triggers.size() == 1 && holder->standPoints[0] && holder->triggers[0];
    }
    // Must stay an assert: front(), back() and order[1] are read next and would be undefined on a
    // shorter list.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order.front(), game::PartType::RestPart);
    EXPECT_EQ(order[1], game::PartType::BattlePart);
    EXPECT_EQ(order.back(), game::PartType::BossPart);
    EXPECT_TRUE(carInBattle);
    int worth = 0;
    for (game::RaceScore* s : track->GetComponentsInChildren<game::RaceScore>(true)) {
      worth += s->Score();
      EXPECT_NE(s->GetComponent<game::RaceEnemy>(), nullptr);
    }
    // The row's maximum has to match the plain sum of the targets' scores; combo extras are not
    // part of it.
    EXPECT_EQ(worth, row->maxScore);
    int slowDowns = 0;
    // The flag is a bool, so each slow-down building adds one.
    for (game::Building* b : track->GetComponentsInChildren<game::Building>(true)) slowDowns += b->b_slowDown;
    EXPECT_GE(slowDowns, 2);
    (*run)->DestroyImmediate(track);
  }

  for (const std::string& car : cars) {
    SCOPED_TRACE(car);
    engine::SceneObject* enemy = (*run)->Instantiate(std::string(game::AdEnemyRace::kTemplatePrefix) + car);
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->GetComponentInChildren<game::RaceEnemy>(true), nullptr);
    // The same name completes both paths, so a new car needs an enemy template and a player prefab
    // that agree on it.
    engine::SceneObject* root = (*run)->Instantiate("Prefabs/AllItem/Player/Player_" + car);
    ASSERT_NE(root, nullptr);
    auto* body = root->GetComponentInChildren<game::RacePlayer>(true);
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->f_MoveSpeed, 0);
    EXPECT_EQ(body->lis_smoke.size(), 3u);
    EXPECT_TRUE(body->ps_SpeedUpEffect);
    auto* box = body->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // Distance covered in one 0.02 s physics step with the full boost on: a speed of 30 with an
    // add of 0.5 would give 30 * 1.5 * 0.02 = 0.9.
    const float step = body->f_MoveSpeed * (1 + body->f_AddSpeedUp) * 0.02f;
    // The collider's size is local, so it is scaled to world length along z before it is compared.
    EXPECT_GT(box->size().z * body->transform().lossyScale().z, step);
    if (car == "RaceArmoredCar") {
      EXPECT_TRUE(body->mPaotaTrans);
    }
  }
  EXPECT_EQ(cars.size(), 3u);
}

}  // namespace
