#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Leaves something behind when it goes, as effects and drops do.
struct Spawner : Component {
  void OnDestroy() override { world().CreateObject("leftover"); }
};

TEST(EdgeCases, ObjectsMadeByOnDestroyDuringTeardownAreFreedToo) {
  auto w = std::make_unique<TestWorld>();
  auto* keeper = w->Create("keeper");
  keeper->AddComponent<Spawner>();
  (*w)->DontDestroyOnLoad(keeper);
  w->Create("plain")->AddComponent<Spawner>();
  w->Step();
  w.reset();  // leak checking reports any object left out of teardown
}

}  // namespace
