// Bullets in flight: 500 live ones of mixed kinds (some homing) in the shared 300-collider
// level, 30 launched and 30 ended every frame, timed per frame with the frame's physics step
// and the releases, with the bullet pool on and off. Reported as the median and the 99th
// percentile of a frame and as their shares of the 16.7 ms budget (goal: 3 % and 6 %).
// Four particle streams of 100 particles each are measured beside.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/framework/core/SeamSlot.h"
#include "tests/support/GameHarness.h"

#include "bench/BenchBudget.h"
#include "bench/BenchLevel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <vector>

namespace {

using engine::Vec3;

// An enemy of the level that only counts its hits.
class BenchTarget : public game::ActorBase, public game::IEnemy {
 public:
  int hits = 0;
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
  // Damage is counted instead of applied, so hits do not wear the targets down and late frames
  // meet the same crowd as early ones.
  void TakeDamage(const game::HitBoxData&) override { ++hits; }
};

// Takes the IEnemyContainer slot when it awakes, so that code looking for enemies through the slot
// searches this list. The list is filled by the scene set-up, after the component has been added.
class BenchContainer : public engine::Component, public game::IEnemyContainer {
 public:
  std::vector<BenchTarget*> targets;
  void Awake() override { game::SeamSlot<game::IEnemyContainer>::Register(this); }
  // Scans all targets, comparing squared distances in the ground plane; height is ignored. The
  // limit starts at the squared range and shrinks with each find: with range 5 it is 25, a target
  // 3 and 4 units away on x and z is just accepted, and one at 16 then replaces it. On a tie the
  // later target wins, and null means that nobody is in range.
  game::IEnemy* GetNearestTarget(const Vec3& p, float range, const game::IEnemy* exclude) override {
    game::IEnemy* best = nullptr;
    float bestSq = range * range;
    for (BenchTarget* t : targets) {
      if (t == exclude) continue;
      Vec3 d = t->transform().position() - p;
      const float sq = d.x * d.x + d.z * d.z;
      if (sq <= bestSq) {
        best = t;
        bestSq = sq;
      }
    }
    return best;
  }
};

// A fragment of JSON members without braces or a trailing comma: each template ends its own
// members with a comma, appends this and then closes the brackets.
constexpr const char* kMasks = R"("mFromPlayerLayerMask": ["Enemy", "Wall", "Ground", "Breakable"],
                                  "mFromEnemyLayerMask": ["Player", "Wall", "Ground", "Breakable"])";

// Registers the three templates under the paths that the launcher spawns from, so it has to run
// before the first launch.
void AddTemplates(engine::Resources& r) {
  r.AddText("Bench/Pistol", std::string(R"({"name": "Pistol", "components": [{"type": "BulletM1911", "startSpeed": 15,
      "maxLifeTime": 0, )") + kMasks + "}]}");
  r.AddText("Bench/Ring", std::string(R"({"name": "Ring", "components": [{"type": "BulletLaserRing", "startSpeed": 12,
      "maxLifeTime": -1, )") + kMasks + "}]}");
  r.AddText("Bench/Grenade", std::string(R"({"name": "Grenade", "components": [{"type": "BulletThrowBase",
      "startSpeed": 12, "maxLifeTime": 0, "gravity": -6, )") + kMasks + "}]}");
}

struct FrameTimes {
  std::vector<double> us;
  // Sorts the samples in place, so their order in time is lost. With 600 samples the median is
  // element 300 and the 99th percentile element 594, the sixth slowest frame. ReportBudget adds
  // the mean cost from the benchmark's own clock, which is not computed from these samples.
  void Report(benchmark::State& state) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["median_%"] = bench::BudgetPercent(median * 1e-6);
    state.counters["p99_%"] = bench::BudgetPercent(p99 * 1e-6);
    bench::ReportBudget(state);
  }
};

void BM_Bullets_500Live_30PerFrame(benchmark::State& state) {
  const bool pooled = state.range(0) != 0;
  engine::Log::SetConsole(false);
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  engine::World& w = tw->world();
  AddTemplates(w.resources());
  tw->LoadScene("Level", [](engine::World& world, engine::Scene&) {
    BuildBenchLevel(world);
    auto* container = world.CreateObject("Enemies")->AddComponent<BenchContainer>();
    world.ForEachObject([&](engine::SceneObject& o) {
      // Layer 9 holds the spheres of the bench level, every third object, which makes 99 targets.
      if (o.layer() == 9) container->targets.push_back(o.AddComponent<BenchTarget>());
    });
  });
  game::BulletPool::SetEnabled(pooled);
  // One curve is shared by all homing bullets, so launching one does not allocate a curve of its
  // own.
  auto curve = std::make_shared<game::ValueCurve>();
  curve->keys = {{0, 0}, {0.1f, 0.2f}};

  engine::Random rnd(21);
  // Oldest bullet first. Bullets can also end by themselves, so the queue holds Refs, which are
  // checked before use, and not bare pointers.
  std::deque<engine::Ref<game::BulletBase>> live;
  int launched = 0;
  auto launch = [&] {
    // Out of ten launches, kinds 0 to 5 are plain pistol shots, 6 and 7 homing pistol shots, 8 a
    // ring and 9 a grenade; 500 launches give 300, 100, 50 and 50.
    const int kind = launched++ % 10;
    const char* path = kind < 6 ? "Bench/Pistol" : kind < 8 ? "Bench/Pistol" : kind < 9 ? "Bench/Ring" : "Bench/Grenade";
    const float yaw = rnd.Range(0.0f, 360.0f);
    const Vec3 at(rnd.Range(-27.0f, 27.0f), rnd.Range(0.5f, 1.2f), rnd.Range(-27.0f, 27.0f));
    game::BulletBase* b = game::BulletPool::Spawn(path, at, engine::math::Euler(0, yaw, 0));
    if (!b) return;
    game::BulletData d;
    d.damage = 1;
    if (kind == 6 || kind == 7) {
      d.IsFollow = true;
      d.followCurve = curve;
    }
    d.explosionRadius = 1.5f;
    d.explosionDamage = 1;
    b->InitBullet(game::UserType::Player, b->transform().forward(), d);
    live.emplace_back(b);
  };
  auto frame = [&] {
    // Bullets that ended by themselves go first, so that the 30 ended below are live ones. An
    // inactive object counts as ended too, since it may still exist. If 12 had ended, 458 remain
    // after both steps and 42 are launched.
    std::erase_if(live, [](const engine::Ref<game::BulletBase>& r) {
      const game::BulletBase* b = r.Get();
      return !b || !b->object().activeInHierarchy();
    });
    for (int i = 0; i < 30 && !live.empty(); ++i) {
      if (game::BulletBase* b = live.front().Get()) b->DestroySelf();
      live.pop_front();
    }
    while (live.size() < 500) launch();
    w.Frame(1.0 / 60);
  };
  for (int i = 0; i < 120; ++i) frame();  // warm: pools filled, buffers grown

  FrameTimes times;
  times.us.reserve(4096);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    times.us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  times.Report(state);
  // The launch count includes the 120 warm-up frames, so they are added to the divisor. The first
  // frame alone launches 500, which lifts the result slightly above 30 even if no bullet ends
  // early.
  state.counters["launched_per_frame"] = static_cast<double>(launched) / static_cast<double>(state.iterations() + 120);
}
BENCHMARK(BM_Bullets_500Live_30PerFrame)->Arg(1)->Arg(0)->ArgName("pool")->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_Bullets_4StreamsOf100Particles(benchmark::State& state) {
  engine::Log::SetConsole(false);
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  engine::World& w = tw->world();
  // Emitting 150 particles a second that live 0.7 s would keep 105 alive, so the cap of 100 holds
  // each stream full. The collision mask 12800 is 512 + 4096 + 8192, the bits of layers 9, 12 and
  // 13: the level's spheres, walls and floor.
  w.resources().AddText("Bench/Stream", R"({"name": "Stream", "components": [{"type": "BulletContinueBase",
      "maxLifeTime": 0, "mFromPlayerLayerMask": ["Enemy"], "mFromEnemyLayerMask": ["Player"],
      "bulletParticle": {"ref": "Particles"}}],
      "children": [{"name": "Particles", "components": [
        {"type": "ParticleSystem", "playOnAwake": false, "startLifetime": 0.7, "startSpeed": 0, "rateOverTime": 150,
         "maxParticles": 100, "shape": "Cone", "shapeAngle": 8, "simulationSpace": "World",
         "collisionEnabled": true, "collidesWith": 12800}, {"type": "ParticleCollision"}]}]})");
  tw->LoadScene("Level", [](engine::World& world, engine::Scene&) {
    BuildBenchLevel(world);
    world.ForEachObject([&](engine::SceneObject& o) {
      if (o.layer() == 9) o.AddComponent<BenchTarget>();
    });
  });
  std::vector<game::BulletContinueBase*> streams;
  for (int i = 0; i < 4; ++i) {
    // The four streams start at x = -20, -8, 4 and 16 and are turned 35 degrees to point into the
    // level.
    engine::SceneObject* o = w.Instantiate("Bench/Stream", Vec3(-20.0f + i * 12, 1, -20), engine::math::Euler(0, 35, 0));
    auto* s = o->GetComponent<game::BulletContinueBase>();
    s->InitBullet(game::UserType::Player, Vec3(0), {});
    game::BulletData d;
    d.damage = 2;
    d.attackRange = 8;
    s->StartFire(d);
    streams.push_back(s);
  }
  // One second is longer than a particle's 0.7 s life, so emission and expiry have settled before
  // timing starts.
  for (int i = 0; i < 60; ++i) w.Frame(1.0 / 60);
  FrameTimes times;
  times.us.reserve(4096);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    w.Frame(1.0 / 60);
    times.us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  times.Report(state);
  // Reported to show that the streams were really running: the caps allow at most 400 in total.
  int particles = 0;
  for (auto* s : streams) particles += s->bulletParticle->particleCount();
  state.counters["particles"] = particles;
}
BENCHMARK(BM_Bullets_4StreamsOf100Particles)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
