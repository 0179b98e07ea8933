// The busiest stage as it plays: 300 actors from the shipped templates on a 60 x 60 enemy
// mesh with walls: 264 walking enemies of every ordinary kind (a third of them searching by
// their vision cone), 30 standing props, the Gorvan boss with up to four summons of its own,
// and the hero, who walks a loop through them kept alive by the developer switch. Every enemy is awake and spawned with the long sight of
// spawned enemies, so all of them chase, turn and fire at the hero.
//
// BM_Stage_300Actors times whole headless frames of 1/60 s (the world's step: physics,
// agents, enemies, weapons, bullets, animators, tweens), 3,000 of them after a warm-up, and
// reports the median and the 99th percentile per frame, both also as shares of the 16.7 ms
// frame budget (goal: median 1 ms, p99 2 ms on one core, release), the heap allocations
// per frame and the stage's resident memory growth over the timed frames.
#include "bench/BenchBudget.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/bosses/BossGorvan.h"
#include "tests/support/combat/KindStage.h"

#include "bench/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <vector>

namespace {

using engine::Vec3;
using game::RoleType;

constexpr int kWalkers = 264;
constexpr int kProps = 30;
constexpr int kTimedFrames = 3000;
constexpr int kWarmUpFrames = 300;

const RoleType kWalkerRoles[] = {
    RoleType::Soldier,       RoleType::MeleeSoldier, RoleType::SweepingRobot, RoleType::MeleeVertical,
    RoleType::MeleeClown,    RoleType::FlamethrowerTrooper, RoleType::MolotovTrooper, RoleType::JumpingClown,
    RoleType::Scientist,     RoleType::SoldierGun,   RoleType::SuitGun,       RoleType::SuitMelee,
    RoleType::Zombie,        RoleType::Robber,       RoleType::Rapper,        RoleType::ChainsawRobot,
    RoleType::Cabinet,       RoleType::GasRobot,     RoleType::ShotgunMan,    RoleType::DoubleGunMan,
    RoleType::SwordMan,      RoleType::BoxerMan,     RoleType::Sneak,         RoleType::Eggplant,
    RoleType::Woman,         RoleType::Mummy,        RoleType::Coffin,        RoleType::BunnyGirl,
    RoleType::Tank,          RoleType::ArmoredCar,
};
const RoleType kPropRoles[] = {RoleType::GarbageCan, RoleType::Hydrant, RoleType::Truck,
                               RoleType::VendMachine, RoleType::Car, RoleType::IceCar, RoleType::Chomper};

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_Stage_300Actors(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::KindStage s;
  engine::World& w = s.engineWorld();
  // A few walls the cones and bullets meet.
  for (int i = 0; i < 6; ++i)
    s.Wall({-20.0f + 8.0f * static_cast<float>(i), 1, i % 2 ? 12.0f : -12.0f}, {5, 2, 0.5f});
  engine::Random& random = w.random();
  int scan = 0;
  for (int i = 0; i < kWalkers; ++i) {
    const RoleType role = kWalkerRoles[i % std::size(kWalkerRoles)];
    const Vec3 at(random.Range(-27.0f, 27.0f), 0, random.Range(-27.0f, 27.0f));
    const bool byCone = i % 3 == 0;
    scan += byCone;
    game::EnemyBase* e = s.SpawnEnemy(role, at, random.Range(0.0f, 360.0f), [&](game::EnemyBase& en) {
      en._searchStyle = byCone ? game::ISearchTarget::SearchStyle::ScanArea : game::ISearchTarget::SearchStyle::RangeSearch;
      en.patrolStyle = i % 2 ? game::EnemyBase::PatrolStyle::RandomWalk : game::EnemyBase::PatrolStyle::Stay;
    });
    if (e) e->InitSpawnEnemy(1, false);  // as a spawner's enemy: it sees across the stage
  }
  for (int i = 0; i < kProps; ++i)
    s.SpawnEnemy(kPropRoles[i % std::size(kPropRoles)], {random.Range(-27.0f, 27.0f), 0, random.Range(-27.0f, 27.0f)});
  auto* boss = s.Spawn<game::BossGorvan>(RoleType::Gorvan, {0, 0, 20}, 180);
  s.PlaceHero({0, 0, 0});
  s.Activate();

  // The hero walks a loop of radius 12 once every 20 s.
  double t = 0;
  auto walk = [&] {
    t += 1.0 / 60.0;
    const float a = static_cast<float>(t * 2 * 3.14159265 / 20);
    engine::Transform& hero = s.HeroTrans();
    hero.SetPosition({12 * std::sin(a), 0, 12 * std::cos(a)});
  };
  for (int i = 0; i < kWarmUpFrames; ++i) {
    walk();
    s.Step();
  }

  std::vector<double> us;
  us.reserve(kTimedFrames * 4);
  long allocs = 0, frames = 0;
  long growthKb = 0;
  for (auto _ : state) {
    const long rssBefore = ResidentKb();
    for (int i = 0; i < kTimedFrames; ++i) {
      walk();
      const long before = bench::AllocCount();
      const auto t0 = std::chrono::steady_clock::now();
      s.Step();
      const auto t1 = std::chrono::steady_clock::now();
      allocs += bench::AllocCount() - before;
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      ++frames;
    }
    growthKb = std::max(growthKb, ResidentKb() - rssBefore);
  }
  int chasing = 0;
  for (const auto& e : s.container->aliveEnemyList) chasing += e && e->HaveTarget();
  bench::ReportFrameTimes(state, us);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["rss_growth_kb"] = static_cast<double>(growthKb);
  state.counters["enemies"] = static_cast<double>(s.container->aliveEnemyList.size());
  state.counters["cones"] = scan;
  state.counters["chasing_at_end"] = chasing;
  state.counters["boss_summons_alive"] = boss ? static_cast<double>(boss->summonEnemyList.size()) : -1;
}
BENCHMARK(BM_Stage_300Actors)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
