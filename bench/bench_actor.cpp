// The player side of a frame (hero, a steered body, 30 followers on the trail) and 300
// running hurt flashes, with the heap allocations each makes per frame once warm.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/HostageBase.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/bodies/HydrantPlayer.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/data/config/GameConfig.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "tests/support/GameHarness.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>


namespace {

// Adds nothing to PlayerBase but the IGloobPlayer interface, so the hero's share of the frame is
// the work of the base class alone.
class BenchHero : public game::PlayerBase, public game::IGloobPlayer {};

// Returns the child, not the root. The root starts inactive so that the caller can add its own
// components to the child first; it then activates the root through the child's parent.
engine::SceneObject* Body(engine::World& w, engine::Transform* parent, const char* name) {
  engine::SceneObject* root = w.CreateObjectInactive(name, parent);
  engine::SceneObject* go = w.CreateObject("Body", &root->transform());
  go->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
  return go;
}

void BM_PlayerSide_HeroBodyAnd30Followers(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  game::PlayerContainer* container = nullptr;
  tw->LoadScene("Bench", [&](engine::World& w, engine::Scene&) {
    w.CreateObject("EventManager")->AddComponent<game::EventManager>();
    w.Instantiate("UI/Prefabs/JoystickCanvas");
    container = w.CreateObject("PlayerContainer")->AddComponent<game::PlayerContainer>();
  });
  engine::World& w = tw->world();
  engine::SceneObject* heroGo = Body(w, &container->transform(), "Gooler");
  auto* hero = heroGo->AddComponent<BenchHero>();
  heroGo->transform().parent()->object().SetActive(true);
  engine::SceneObject* bodyGo = Body(w, &container->transform(), "Player_Hydrant");
  auto* body = bodyGo->AddComponent<game::HydrantPlayer>();
  bodyGo->transform().parent()->object().SetActive(true);
  for (int i = 0; i < 30; ++i) game::HostageBase::LoadFollowHostage(game::HostageType::normal, engine::Vec3(0));
  tw->Step();
  game::GameManager::Instance()->ChangeGameState(game::GameState::Playing);
  body->IsControl = body->IsMoving = true;
  // Durations far beyond the length of the run, so that the attachment does not lapse between
  // samples.
  body->LeftAttachDuration = body->AttachDuration = 1e9f;
  container->SlavePlayer = body;
  game::JoystickControl* stick = game::JoystickControl::Instance();
  stick->IsTouching = true;
  // A unit vector (0.36 + 0.64 = 1), matching a stick pushed fully over with mValue at 1.
  stick->mDirection = {0.6f, 0.8f};
  stick->mValue = 1;
  tw->Step(2);

  // Warm: the trail has grown to its length.
  engine::Transform& leader = bodyGo->transform();
  // Calls the three objects' steps directly instead of World::Frame, which keeps the rest of the
  // world out of the timing. The leader is therefore moved by hand, about 0.016 units a call, so
  // that the followers have a trail to walk; the 400 warm-up calls cover some 6.6 units.
  auto frame = [&] {
    leader.SetPosition(leader.position() + engine::Vec3(0.01f, 0, 0.013f));
    hero->Update();
    body->Update();
    container->Update();
    hero->FixedUpdate();
    body->FixedUpdate();
    container->FixedUpdate();
  };
  for (int i = 0; i < 400; ++i) frame();
  // Read after the warm-up, so that buffers growing to their working size are not charged to the
  // measured frames.
  const long before = bench::AllocCount();
  long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  bench::ReportBudget(state);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(bench::AllocCount() - before) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_PlayerSide_HeroBodyAnd30Followers)->Unit(benchmark::kMicrosecond);

// 300 flashes that never end, each applied to a skin and two extra renderers every frame;
// against the same world without them.
void HurtFlashes(benchmark::State& state, bool flashing) {
  engine::Log::SetConsole(false);
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  tw->LoadScene("Bench", [](engine::World&, engine::Scene&) {});
  engine::World& w = tw->world();
  // Set before Hurt is called, so that a flash started below outlasts all frames of the run. The
  // configuration is a shared instance, so the value would reach later benchmarks without the
  // ResetInstance at the end.
  game::GameConfig::Instance().enemyHurtTime = 1e9f;
  std::vector<game::HurtEffect*> effects;
  for (int i = 0; i < 300; ++i) {
    // Created inactive so that the skin and the extra renderers are in place before the effect
    // becomes active. With two parts per actor, 300 actors make 900 renderers.
    engine::SceneObject* go = w.CreateObjectInactive("Actor");
    auto* h = go->AddComponent<game::HurtEffect>();
    h->skinMesh = go->AddComponent<engine::MeshRenderer>();
    for (int k = 0; k < 2; ++k) h->extraMeshList.emplace_back(w.CreateObject("Part", &go->transform())->AddComponent<engine::MeshRenderer>());
    go->SetActive(true);
    effects.push_back(h);
  }
  // Both variants build the same objects and differ only here, so subtracting the idle time from
  // the running time leaves the cost of the flashes.
  if (flashing)
    for (auto* h : effects) h->Hurt();
  // One second of game time lets first-frame work finish before the allocation count is read.
  for (int i = 0; i < 60; ++i) w.Frame(1.0 / 60);
  const long before = bench::AllocCount();
  long frames = 0;
  for (auto _ : state) {
    w.Frame(1.0 / 60);
    ++frames;
  }
  bench::ReportBudget(state);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(bench::AllocCount() - before) / static_cast<double>(frames) : 0;
  game::GameConfig::ResetInstance();
}
void BM_HurtFlashes_300Running(benchmark::State& state) { HurtFlashes(state, true); }
void BM_HurtFlashes_300Idle(benchmark::State& state) { HurtFlashes(state, false); }
BENCHMARK(BM_HurtFlashes_300Running)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HurtFlashes_300Idle)->Unit(benchmark::kMicrosecond);

}  // namespace
