// One steered body of each family on a stage of 300 enemies: the body's own frame (its
// per-frame step with the search and the in-range refresh, and one physics step) with the
// stick held toward the crowd, and the heap allocations a warm frame makes. The goal is
// 0.05 ms a frame (median, release).
#include "engine/core/Log.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/data/types/EnumNames.h"
#include "tests/support/combat/BodyStage.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

namespace {

using game::RoleType;

constexpr RoleType kFamilies[] = {
    RoleType::MeleeSoldier, RoleType::Chomper,  RoleType::JumpingClown, RoleType::BoxerMan, RoleType::SwordMan,
    RoleType::Soldier,      RoleType::ShotgunMan, RoleType::MolotovTrooper, RoleType::DoubleGunMan, RoleType::Hydrant,
    RoleType::Tank,         RoleType::Car,      RoleType::Coffin,       RoleType::VendMachine, RoleType::SweepingRobot,
};

void BM_Body_FrameAmong300Enemies(benchmark::State& state) {
  engine::Log::SetConsole(false);
  const RoleType role = kFamilies[state.range(0)];
  state.SetLabel(game::EnumName(role));
  testing_support::BodyStage s;
  // Rings of enemies around the body; a few within its reach.
  for (int i = 0; i < 300; ++i) {
    const float a = static_cast<float>((i * 37) % 360) * engine::math::kDeg2Rad;
    const float d = 3 + static_cast<float>(i % 25) * 1.2f;
    s.Dummy({std::sin(a) * d, 0, std::cos(a) * d}, 1 << 30);
  }
  game::PlayerBase* body = s.Steer(role);
  if (!body) {
    state.SkipWithError("no body");
    return;
  }
  game::JoystickControl* stick = s.joystick;
  stick->IsTouching = true;
  stick->mDirection = {0.6f, 0.8f};
  stick->mValue = 1;
  body->StartMoving();
  body->NeedUpdateAttachDuration = false;  // the frames run back to back: no time-up
  for (int i = 0; i < 100; ++i) {
    body->Update();
    body->FixedUpdate();
  }
  const long before = bench::AllocCount();
  long frames = 0;
  {
    BudgetTimer budget(state);
    for (auto _ : state) {
      body->Update();
      body->FixedUpdate();
      ++frames;
    }
  }
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(bench::AllocCount() - before) / static_cast<double>(frames) : 0;
  stick->IsTouching = false;
}
BENCHMARK(BM_Body_FrameAmong300Enemies)
    ->DenseRange(0, static_cast<int>(std::size(kFamilies)) - 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
