// The tutorial as a fresh install plays it with the stick alone: eight lessons in order, the
// chest's reward, the flag, and the way home to the hub.
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/analytics/AnalyticsSink.h"
#include "game/stages/finish/ChestTrigger.h"
#include "tests/support/GameHarness.h"
#include "tests/support/combat/StagePilot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TutorialScenario, AFreshInstallPlaysEveryLessonTakesTheChestAndGoesHome) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  std::vector<std::string> scenes;
  (*run)->scenes().sceneLoaded.push_back([&](engine::Scene& s, engine::LoadSceneMode) { scenes.push_back(s.name()); });
  run->LoadScene("LearningScene");
  run->Step();
  game::AnalyticsSink::Current().Clear();

  testing_support::StagePilot pilot(*run);
  auto& w = run->world();
  game::GameData& data = game::GameData::Instance();
  using game::GameConstant;
  // Up to the chest; what the fights dropped on the way is the player's too.
  ASSERT_TRUE(pilot.PlayUntil([&] {
    for (game::ChestTrigger* c : w.FindObjectsOfType<game::ChestTrigger>())
      if (c->isTriggered) return true;
    return false;
  }, 200)) << pilot.Describe();
  const int diamonds = data.GetResourceByType(GameConstant::ResType::Diamond);
  const int coins = data.GetResourceByType(GameConstant::ResType::Coin);
  ASSERT_TRUE(pilot.PlayUntil([&] { return w.scenes().activeSceneName() == "Mainbase"; }, 60)) << pilot.Describe();
  EXPECT_EQ(data.GetResourceByType(GameConstant::ResType::Diamond) - diamonds, 100);
  EXPECT_EQ(data.GetResourceByType(GameConstant::ResType::Coin) - coins, 200);

  std::vector<std::string> lessons;
  for (const auto& e : game::AnalyticsSink::Current().events())
    if (e.name == "Learning") lessons.push_back(e.parameters.Find("type")->Text());
  EXPECT_EQ(lessons, (std::vector<std::string>{"Move", "StartAttach", "Attaching", "Attack", "Leave", "Attaching2", "Attack2", "Leave2"}));
  EXPECT_TRUE(data.IsGameProcessFinish(game::PrefsKeys::Process_FinishLearning));
  EXPECT_EQ(scenes.back(), "Mainbase");
}

}  // namespace
