// Every scene and prefab under content/ loads without a single error.
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

std::string Joined(const std::vector<std::string>& errors) {
  std::string s;
  for (auto& e : errors) s += "\n  " + e;
  return s;
}

TEST(Content, EverySceneLoadsCleanly) {
  TestWorld probe;
  auto scenes = probe->resources().List("Scenes", ".json");
  ASSERT_FALSE(scenes.empty());
  for (const auto& path : scenes) {
    std::string name = path.substr(std::string("Scenes/").size());
    SCOPED_TRACE(path);
    // The boot scene starts the game: keep it away from the real save and the network.
    testing_support::GameHarness game;
    auto run = game.NewRun();
    TestWorld& w = *run;
    w.LoadScene(name);
    w.Step(2);
    EXPECT_TRUE(w->resources().errors().empty()) << Joined(w->resources().errors());
  }
}

TEST(Content, EveryPrefabInstantiatesCleanly) {
  TestWorld w;
  for (const char* folder : {"Prefabs", "UI", "Effect"}) {
    for (const auto& path : w->resources().List(folder, ".json")) {
      SCOPED_TRACE(path);
      w->resources().ClearErrors();
      auto* o = w->Instantiate(path);
      EXPECT_NE(o, nullptr);
      EXPECT_TRUE(w->resources().errors().empty()) << Joined(w->resources().errors());
      if (o) w->Destroy(o);
      w.Step();
    }
  }
}

}  // namespace
