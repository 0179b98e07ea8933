// A scripted run of the engine's moving parts (bodies falling and colliding, tweens,
// sequences, the seeded generator) must land on the same world, to the last bit, on every
// build and every machine: the fingerprint after 300 frames is stored here. When a change
// moves it on purpose, the test prints the new value to store.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "tests/support/TestWorld.h"
#include "tests/support/WorldHash.h"

#include <gtest/gtest.h>

#include <cinttypes>

using namespace engine;
using testing_support::TestWorld;

namespace {

constexpr uint64_t kExpected = 0xec86f41977a535a3ull;

struct Kicker : Component {
  Co Kick(Rigidbody* body) {
    for (int i = 0; i < 5; ++i) {
      co_await Wait::Seconds(0.7);
      body->AddForce(Vec3(world().random().Range(-3.0f, 3.0f), 6, world().random().Range(-3.0f, 3.0f)), ForceMode::Impulse);
    }
  }
};

uint64_t ScriptedRun() {
  testing_support::TestWorldOptions options;
  options.seed = 42;
  TestWorld w(options);
  w.LoadScene("Determinism", [](World& world, Scene&) {
    auto* ground = world.CreateObject("Ground");
    ground->transform().SetLocalScale({30, 1, 30});
    ground->AddComponent<BoxCollider>();
    for (int i = 0; i < 24; ++i) {
      auto* o = world.CreateObject("Body" + std::to_string(i));
      o->transform().SetPosition({world.random().Range(-4.0f, 4.0f), 2.0f + i * 0.6f, world.random().Range(-4.0f, 4.0f)});
      o->transform().SetEulerAngles({world.random().Range(0.0f, 90.0f), world.random().Range(0.0f, 360.0f), 0});
      if (i % 2) o->AddComponent<SphereCollider>();
      else o->AddComponent<BoxCollider>();
      auto* body = o->AddComponent<Rigidbody>();
      if (i % 6 == 0) o->AddComponent<Kicker>()->StartSequence(o->GetComponent<Kicker>()->Kick(body));
    }
    auto* mover = world.CreateObject("Mover");
    Tween::Move(&mover->transform(), {5, 1, -3}, 2.5f).SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::Yoyo);
    Tween::Rotate(&mover->transform(), {0, 270, 0}, 1.5f).SetEase(Ease::OutBack);
  });
  w.Step(300);
  return testing_support::HashWorld(w.world());
}

TEST(Determinism, AScriptedRunLandsOnTheStoredWorld) {
  uint64_t first = ScriptedRun();
  EXPECT_EQ(first, ScriptedRun()) << "two runs in one process differ";
  EXPECT_EQ(first, kExpected) << "world fingerprint is now 0x" << std::hex << first
                              << "; if the change is meant, store it as kExpected";
}

}  // namespace
