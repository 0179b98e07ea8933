#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// What a spawner leaves behind, counted from its making to its freeing.
struct Leftover : Component {
  static inline int made = 0, woke = 0, destroyed = 0, freed = 0;
  Leftover() { ++made; }
  ~Leftover() override { ++freed; }
  void Awake() override { ++woke; }
  void OnDestroy() override { ++destroyed; }
};

// Leaves something behind when it goes, as effects and drops do.
struct Spawner : Component {
  void OnDestroy() override { world().CreateObject("leftover")->AddComponent<Leftover>(); }
};

TEST(EdgeCases, ObjectsMadeByOnDestroyDuringTeardownAreFreedToo) {
  Leftover::made = Leftover::woke = Leftover::destroyed = Leftover::freed = 0;
  auto w = std::make_unique<TestWorld>();
  auto* keeper = w->Create("keeper");
  keeper->AddComponent<Spawner>();
  (*w)->DontDestroyOnLoad(keeper);
  w->Create("plain")->AddComponent<Spawner>();
  w->Step();
  EXPECT_EQ(Leftover::made, 0);
  w.reset();
  // Both spawners, the kept one too, left one behind in the teardown; each is gone with it.
  EXPECT_EQ(Leftover::made, 2);
  EXPECT_EQ(Leftover::woke, 2);
  EXPECT_EQ(Leftover::destroyed, 2);
  EXPECT_EQ(Leftover::freed, 2);
}

// Turns its object straight back on the first time it is turned off.
struct Rekindler : Component {
  int disables = 0;
  void OnDisable() override {
    if (++disables == 1) object().SetActive(true);
  }
};
struct Counter : Component {
  bool enabledNow = false;
  void OnEnable() override { enabledNow = true; }
  void OnDisable() override { enabledNow = false; }
};

TEST(EdgeCases, OnDisableThatReactivatesItsObjectLeavesEverythingEnabled) {
  TestWorld w;
  auto* o = w.Create("o");
  o->AddComponent<Rekindler>();
  auto* c = o->AddComponent<Counter>();
  auto* kid = w.Create("kid", &o->transform())->AddComponent<Counter>();
  o->SetActive(false);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_TRUE(c->enabledNow);
  EXPECT_TRUE(kid->object().activeInHierarchy());
  EXPECT_TRUE(kid->enabledNow);
}

}  // namespace
