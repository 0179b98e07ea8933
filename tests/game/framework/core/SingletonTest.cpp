#include "game/framework/core/Singleton.h"

#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace framework_test {

struct Manager : game::Singleton<Manager> {
  int awakeCalls = 0;
  Manager* nestedInstance = nullptr;
  void Awake() override {
    ++awakeCalls;
    // The creation step asks for the instance again, as the game manager's does.
    nestedInstance = Instance();
  }
};

struct Scenes {
  static void Empty(engine::World&, engine::Scene&) {}
  static void WithManager(engine::World& w, engine::Scene&) { w.CreateObject("PlacedManager")->AddComponent<Manager>(); }
};

TEST(Singleton, CreatedOnceWithItsNameAndKeptAcrossASceneLoad) {
  TestWorld w;
  w.LoadScene("First", Scenes::Empty);
  w->scenes().Register("Second", Scenes::Empty);

  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->object().name(), "(singleton) framework_test.Manager");
  EXPECT_EQ(m->awakeCalls, 1);
  EXPECT_EQ(m->nestedInstance, m);  // the nested lookup during creation found the new T
  EXPECT_EQ(Manager::Instance(), m);
  EXPECT_EQ(w->FindObjectsOfType<Manager>().size(), 1u);

  w.LoadScene("Second");
  w.Step();
  EXPECT_EQ(Manager::Instance(), m);
  EXPECT_EQ(w->FindObjectsOfType<Manager>().size(), 1u);
  EXPECT_FALSE(Manager::ApplicationIsQuitting());
}

TEST(Singleton, FoundInTheSceneLivesAndDiesWithIt) {
  TestWorld w;
  w.LoadScene("Placed", Scenes::WithManager);
  w->scenes().Register("Other", Scenes::Empty);

  Manager* placed = w->FindObjectOfType<Manager>();
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(Manager::Instance(), placed);
  EXPECT_EQ(placed->object().name(), "PlacedManager");

  w.LoadScene("Other");
  EXPECT_TRUE(Manager::ApplicationIsQuitting());
  // Nothing is created in its place, now or later.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Manager::Instance(), nullptr);
    w.Step();
  }
  EXPECT_TRUE(w->FindObjectsOfType<Manager>(true).empty());
}

TEST(Singleton, AnswersNothingOnceItsObjectIsDestroyed) {
  TestWorld w;
  w.LoadScene("Main", Scenes::Empty);
  Manager* m = Manager::Instance();
  ASSERT_NE(m, nullptr);
  w->Destroy(&m->object());
  // At once, before the end-of-frame destruction runs its OnDestroy...
  EXPECT_EQ(Manager::Instance(), nullptr);
  w.Step();
  // ...and afterwards; no replacement is made.
  EXPECT_EQ(Manager::Instance(), nullptr);
  EXPECT_TRUE(Manager::ApplicationIsQuitting());
  EXPECT_TRUE(w->FindObjectsOfType<Manager>(true).empty());
}

TEST(Singleton, EachWorldStartsAfresh) {
  {
    TestWorld w;
    w.LoadScene("Main", Scenes::Empty);
    ASSERT_NE(Manager::Instance(), nullptr);
  }  // the world's teardown destroys the manager
  TestWorld w;
  w.LoadScene("Main", Scenes::Empty);
  EXPECT_FALSE(Manager::ApplicationIsQuitting());
  EXPECT_NE(Manager::Instance(), nullptr);
}

}  // namespace framework_test
