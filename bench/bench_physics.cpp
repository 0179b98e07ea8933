// Hot physics and navigation costs, each reported beside the 16.7 ms frame budget.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include "bench/BenchBudget.h"
#include "bench/BenchLevel.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace engine;

// Measures four costs: ray casts and sphere casts against a shared level, a physics step with 300
// steered bodies, and a world frame with 200 navigating agents. Each benchmark builds its scene in
// a registered loader, runs it a little untimed, and only then enters the timed loop. The random
// generators have fixed seeds, so positions, rays and destinations are drawn from the same
// sequences on every run. The two cast benchmarks also share one set of rays, which lets their
// results be compared directly.
struct Ray {
  Vec3 origin, dir;
};

// Rays start near the ground and run level. The direction is the sine and cosine of one angle, so
// its length is 1 and the cast distances are true lengths.
std::vector<Ray> MakeRays(int n) {
  Random rnd(11);
  std::vector<Ray> rays;
  for (int i = 0; i < n; ++i) {
    Vec3 o(rnd.Range(-28.0f, 28.0f), rnd.Range(0.2f, 1.2f), rnd.Range(-28.0f, 28.0f));
    float a = rnd.Range(0.0f, 6.2831f);
    rays.push_back({o, Vec3(std::sin(a), 0, std::cos(a))});
  }
  return rays;
}

void BM_Physics_1000Raycasts_300Colliders(benchmark::State& state) {
  Log::SetConsole(false);
  World world;
  world.scenes().Register("Level", [](World& w, Scene&) { BuildBenchLevel(w); });
  world.scenes().LoadScene("Level");
  world.Frame(0.02);
  auto rays = MakeRays(1000);
  for (auto _ : state) {
    int total = 0;
    for (const Ray& r : rays) {
      RaycastHit hit;
      total += Physics::Raycast(r.origin, r.dir, hit, 20) ? 1 : 0;
    }
    // Using the hit count keeps the compiler from dropping the casts as work without a result.
    benchmark::DoNotOptimize(total);
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_Physics_1000Raycasts_300Colliders)->Unit(benchmark::kMicrosecond);

void BM_Physics_1000SphereCasts_300Colliders(benchmark::State& state) {
  Log::SetConsole(false);
  World world;
  world.scenes().Register("Level", [](World& w, Scene&) { BuildBenchLevel(w); });
  world.scenes().LoadScene("Level");
  world.Frame(0.02);
  auto rays = MakeRays(1000);
  // Allocated once, outside the timing, and reused by every cast. Its size must stay at least the
  // 300 passed as the capacity below, or results could be written past its end.
  std::vector<RaycastHit> buf(300);
  for (auto _ : state) {
    int total = 0;
    // A bullet's step: a 0.125 m sphere swept 0.5 m ahead.
    for (const Ray& r : rays)
      total += Physics::SphereCastNonAlloc(r.origin, 0.125f, r.dir, buf.data(), 300, 0.5f, kAllLayers);
    benchmark::DoNotOptimize(total);
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_Physics_1000SphereCasts_300Colliders)->Unit(benchmark::kMicrosecond);

void BM_Physics_Step_300Bodies(benchmark::State& state) {
  Log::SetConsole(false);
  World world;
  std::vector<Rigidbody*> bodies;
  world.scenes().Register("Bodies", [&](World& w, Scene&) {
    SceneObject* floor = w.CreateObject("Floor");
    // The floor is 1 thick, so centring it at -0.5 puts its top at height 0.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    Random rnd(3);
    for (int i = 0; i < 300; ++i) {
      SceneObject* o = w.CreateObject("Body");
      // Three layers of 100 bodies, each 20 by 5, with every higher layer also shifted 12 along z.
      // Body 145 is in layer 1, column 5, row 2: x = -17.5, y = 1.5, z = 9.
      o->transform().SetPosition({(i % 20) * 3.5f - 35, 0.5f + (i / 100), (i / 20 % 5) * 3.5f - 10 + (i / 100) * 12});
      auto* rb = o->AddComponent<Rigidbody>();
      if (i % 2) o->AddComponent<CapsuleCollider>()->SetHeight(1.0f);
      else o->AddComponent<BoxCollider>();
      // The odd bodies, which are capsules, may not rotate and so stay upright; the boxes are free
      // to tumble.
      rb->SetConstraints(i % 2 ? kFreezeRotation : kConstraintsNone);
      bodies.push_back(rb);
    }
  });
  world.scenes().LoadScene("Bodies");
  PhysicsWorld& pw = world.Service<PhysicsWorld>();
  // One simulated second for the bodies to drop and settle before measuring.
  for (int i = 0; i < 50; ++i) pw.Step(0.02f);
  Random rnd(5);
  int step = 0;
  for (auto _ : state) {
    // Bodies steered by velocity each step, as the game's bodies are.
    state.PauseTiming();
    for (size_t i = 0; i < bodies.size(); ++i) {
      // The factor turns degrees into radians. Each body heads one degree further round than the
      // one before it, and all turn one degree per step: at step 30, body 60 is at 90 degrees and
      // moves along +x at 2.
      float a = static_cast<float>((step + static_cast<int>(i)) % 360) * 0.01745f;
      Vec3 v = bodies[i]->velocity();
      // The vertical speed is passed back unchanged, so steering does not cancel falling.
      bodies[i]->SetVelocity({std::sin(a) * 2, v.y, std::cos(a) * 2});
    }
    ++step;
    state.ResumeTiming();
    pw.Step(0.02f);
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_Physics_Step_300Bodies)->Unit(benchmark::kMicrosecond);

void BM_Nav_Frame_200Agents(benchmark::State& state) {
  Log::SetConsole(false);
  World world;
  std::vector<NavMeshAgent*> agents;
  world.scenes().Register("Field", [&](World& w, Scene&) {
    SceneObject* level = w.CreateObject("Level");
    level->AddComponent<NavMeshSurface>();
    SceneObject* floor = w.CreateObject("Floor", &level->transform());
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    floor->AddComponent<NavMeshSource>();
    Random rnd(9);
    for (int i = 0; i < 20; ++i) {
      SceneObject* b = w.CreateObject("Block", &level->transform());
      b->transform().SetPosition({rnd.Range(-40.0f, 40.0f), 1, rnd.Range(-40.0f, 40.0f)});
      b->AddComponent<BoxCollider>()->SetSize({rnd.Range(2.0f, 6.0f), 2, rnd.Range(2.0f, 6.0f)});
      b->AddComponent<NavMeshSource>()->area = 1;
    }
    for (int i = 0; i < 200; ++i) {
      SceneObject* o = w.CreateObject("Agent");
      // Ten rows of 20 agents, 4 apart. Agent 25 starts at x = -20, z = -41.
      o->transform().SetPosition({(i % 20) * 4.0f - 40, 0, (i / 20) * 4.0f - 45});
      auto* a = o->AddComponent<NavMeshAgent>();
      a->speed = 3.5f;
      a->stoppingDistance = 1;
      agents.push_back(a);
    }
  });
  world.scenes().LoadScene("Field");
  Random rnd(13);
  // Gives a new random destination to agents that have no path or have come within their stopping
  // distance, so the crowd keeps moving. Agents still waiting for a path are left alone; otherwise
  // their request would be replaced before it was answered.
  auto retarget = [&] {
    for (NavMeshAgent* a : agents)
      if (!a->pathPending() && (!a->hasPath() || a->remainingDistance() <= a->stoppingDistance))
        a->SetDestination({rnd.Range(-45.0f, 45.0f), 0, rnd.Range(-45.0f, 45.0f)});
  };
  retarget();
  for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
  for (auto _ : state) {
    // Inside the timed loop on purpose: asking for new paths is part of the cost of such a frame.
    retarget();
    world.Frame(1.0 / 60);
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_Nav_Frame_200Agents)->Unit(benchmark::kMicrosecond);

}  // namespace
