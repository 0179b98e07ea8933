// The city defence in a full wave: "Mainbase" at campaign level 25 with 100 attackers and
// their bars walking between the field and the city (the wave's cap is 50: the benchmark
// places all of them itself and keeps them alive), 8 towers (the four and a copy of each)
// firing every 0.1 s, and about 100 pooled bullets in the air. BM_Defence_FullWave times
// whole headless frames of 1/60 s after a warm-up: median and 99th percentile (goal: 0.5 ms
// and 1 ms on one core, release: budget 3 % and 6 %), heap allocations per steady frame
// (goal 0), bullets flying and bullets made (the pool is filled ahead, and the warm-up runs
// until frames stop allocating: what remains is the steady wave). Argument 1: the attackers' own hit feedback off.
// Argument 2: the ammunition moves as well: the hero stands in the depot taking boxes, the
// reload robot works its loop and 20 boxes are in flight at all times. BM_Defence_GetEnemy
// times one target search over the 100.
#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/defence/EnemyMainBase.h"
#include "game/base/defence/FlyAmmoBox.h"
#include "game/base/defence/MainBaseArmorzone.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/base/defence/MainSceneReload.h"
#include "game/base/defence/RunGirlMainBase.h"
#include "game/base/defence/towers/BulletTower.h"
#include "game/base/defence/towers/MainEnemyPool.h"
#include "game/base/defence/towers/MainSceneTower.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "game/base/defence/towers/MainSceneTowerFire.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/PrefsKeys.h"
#include "tests/support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAttackers = 100;
// The warm-up runs at least kWarmUpFrames, then on until kSettledFrames frames in a row
// allocate nothing: the bullet and effect pools have reached the wave's peak and the headless
// audio record is full, so the timed frames are steady ones.
constexpr int kWarmUpFrames = 600;
constexpr int kSettledFrames = 1200;
constexpr int kMaxWarmUpFrames = 30000;
constexpr int kTimedFrames = 3000;
constexpr int kStock = 1000000;
constexpr int kBoxes = 20;

struct Wave {
  testing_support::GameHarness game;
  std::unique_ptr<testing_support::TestWorld> run;
  game::MainEnemyContainer* defence = nullptr;
  std::vector<game::MainSceneEnemy*> attackers;
  std::vector<game::MainSceneTowerContainer*> towers;
  int frame = 0;
  bool carrying = false;
  game::PlayerBase* hero = nullptr;
  engine::Transform* receiver = nullptr;  // on the hero: tells the benchmark's boxes from the depot's
  std::vector<engine::Ref<game::FlyAmmoBox>> boxes;

  // quietHits: the attackers' own hit feedback (effect, sound, flash) off, to show what the
  // towers, their bullets and the pool cost by themselves. withAmmo: the hero carrying, the
  // robot working and boxes in flight.
  bool Open(bool quietHits = false, bool withAmmo = false) {
    carrying = withAmmo;
    engine::Log::SetConsole(false);
    for (std::string_view k : {game::PrefsKeys::Process_FinishLearning, game::PrefsKeys::Process_FinishMainBaseCG,
                               game::PrefsKeys::Process_FinishShowAllStage, game::PrefsKeys::Process_FinishFirstStage})
      game.store().SetInt(k, 1);
    game.store().SetInt("StageLevel", 25);
    for (const char* t : {"TowerA", "TowerB", "TowerC", "TowerD"}) game.store().SetInt(std::string("AmmoUpGrade") + t, 12);
    if (carrying) game.store().SetInt("MainSceneReloadTime", 0);  // the robot at work
    run = game.NewRun();
    run->LoadScene("Mainbase");
    run->StepSeconds(1);
    defence = game::MainEnemyContainer::Instance();
    if (!defence) return false;
    // The benchmark's own attackers only: the wave and the girls stand aside.
    if (auto* waves = defence->enemyMainBase.Get()) waves->InActive();
    if (auto* girls = (*run)->FindObjectOfType<game::RunGirlMainBase>()) girls->InActive();
    std::vector<game::MainSceneTowerContainer*> four = (*run)->FindObjectsOfType<game::MainSceneTowerContainer>();
    for (game::MainSceneTowerContainer* t : four) {
      engine::SceneObject* copy = (*run)->Instantiate(t->object(), t->transform().parent());
      copy->transform().SetPosition(t->transform().position() + engine::Vec3(1.5f, 0, 1.5f));
      towers.push_back(t);
      towers.push_back(copy->GetComponent<game::MainSceneTowerContainer>());
    }
    for (game::MainSceneTowerContainer* t : towers) {
      t->UpdateLevel();
      t->SetAmmoCount(kStock);
      auto* gun = t->mainSceneTower->GetComponentInChildren<game::MainSceneTowerFire>();
      gun->f_Cooling = 0.1f;
      gun->f_Interval = 0;
      gun->i_OnceCount = 1;
    }
    FillPool();
    for (int i = 0; i < kAttackers; ++i) {
      const char* kinds[] = {"Zombie", "Mummy", "Robber", "Rascal"};
      const engine::Vec3 at(28 + static_cast<float>(i % 10) * 0.6f, 0, -6 + static_cast<float>(i / 10) * 1.9f);
      engine::SceneObject* root = (*run)->Instantiate(std::string("Prefabs/MainBase/Enemy/MainEnemy_") + kinds[i % 4], at,
                                                      engine::math::Identity(), nullptr);
      auto* e = root ? root->GetComponentInChildren<game::MainSceneEnemy>(true) : nullptr;
      if (!e) return false;
      e->SetHp(1 << 30, 1);
      e->SetLevel(20);
      e->SetTarget(at + engine::Vec3(-4, 0, 0));
      if (quietHits) {
        e->hitEffectDatas.clear();
        e->hitFeedback.Reset();
        e->hurtEffect.Reset();
      }
      defence->AddEnemy(e);
      attackers.push_back(e);
    }
    if (carrying) {
      game::PlayerContainer* pc = game::PlayerContainer::Instance();
      hero = pc ? pc->ControlledPlayerBase.Get() : nullptr;
      auto* depot = defence->GetComponentInChildren<game::MainBaseArmorzone>(true);
      if (!hero || !depot || !defence->ammoBoxModel) return false;
      const engine::Vec3 at = depot->transform().position();
      hero->transform().SetPosition(at);
      if (auto* body = hero->GetComponent<engine::Rigidbody>()) body->SetPosition(at);
      receiver = &(*run)->CreateObject("BenchReceiver")->transform();
      receiver->SetParent(&hero->transform(), false);
    }
    return true;
  }
  // The bullet pool made ahead, as a loading screen would: as many copies of each template as
  // its guns can have out at once at this cadence (a bullet lasts its life, then lingers 1 s),
  // so that no copy is built while frames are timed. The game's own pool grows on demand.
  void FillPool() {
    game::MainEnemyPool* pool = game::MainEnemyPool::Instance();
    if (!pool) return;
    std::map<std::string, int> want;
    for (game::MainSceneTowerContainer* t : towers) {
      auto* gun = t->mainSceneTower->GetComponentInChildren<game::MainSceneTowerFire>();
      engine::SceneObject* probe = pool->CreatPool(gun->bulletTower);
      auto* bullet = probe ? probe->GetComponent<game::BulletTower>() : nullptr;
      if (!bullet) continue;
      const float out = bullet->f_liveTime + 1.0f + 0.2f;
      want[gun->bulletTower.path] += static_cast<int>(gun->muzzleDatas.size()) * (static_cast<int>(out / gun->f_Cooling) + 1);
      pool->RecyclePool(probe);
    }
    for (const auto& [path, n] : want) {
      std::vector<engine::SceneObject*> made;
      for (int i = 0; i < n; ++i) made.push_back(pool->CreatPool(engine::PrefabRef{path}));
      for (engine::SceneObject* go : made) pool->RecyclePool(go);
    }
  }
  // The hero never fills up; boxes from beyond the city keep kBoxes in the air with the
  // depot's own. A landed box goes back to the pool and may fly again for someone else.
  void KeepCarrying() {
    defence->i_NowAmmo = defence->i_MaxAmmo / 2;
    std::erase_if(boxes, [&](const auto& r) {
      return !r || !r->object().activeInHierarchy() || r->Landed() || r->tran_target.Get() != receiver;
    });
    for (int n = defence->i_flyCount + defence->i_flyCountBOT + static_cast<int>(boxes.size()); n < kBoxes; ++n) {
      const engine::Vec3 from(24, 1, -6 + static_cast<float>(n % 8) * 2);
      if (auto* box = game::MainEnemyContainer::LaunchBox(defence->ammoBoxModel.Get(), from, receiver)) {
        box->b_CurrentSpeed = 0.4f;
        boxes.emplace_back(box);
      }
    }
  }
  // Back and forth between the field and the city, so the agents keep walking.
  void Step() {
    if (++frame % 240 == 0) {
      const float dx = (frame / 240) % 2 ? 4.f : -4.f;
      for (game::MainSceneEnemy* e : attackers) e->SetTarget(e->transform().position() + engine::Vec3(dx, 0, 0));
    }
    if (carrying) KeepCarrying();
    run->Step();
  }
  int Flying() const {
    int n = 0;
    for (game::BulletTower* b : (*run)->FindObjectsOfType<game::BulletTower>()) n += b->b_CanHit && b->startSpeed > 0;
    return n;
  }
};

void BM_Defence_FullWave(benchmark::State& state) {
  Wave w;
  if (!w.Open(state.range(0) == 1, state.range(0) == 2)) {
    state.SkipWithError("no defence, attackers or depot in the hub");
    return;
  }
  int warm = 0;
  for (int quiet = 0; warm < kWarmUpFrames || (quiet < kSettledFrames && warm < kMaxWarmUpFrames); ++warm) {
    const long before = bench::AllocCount();
    w.Step();
    quiet = bench::AllocCount() == before ? quiet + 1 : 0;
  }
  std::vector<double> us;
  us.reserve(kTimedFrames);
  long allocs = 0, frames = 0, flying = 0;
  for (auto _ : state) {
    for (int i = 0; i < kTimedFrames; ++i) {
      const long before = bench::AllocCount();
      const auto t0 = std::chrono::steady_clock::now();
      w.Step();
      const auto t1 = std::chrono::steady_clock::now();
      allocs += bench::AllocCount() - before;
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      ++frames;
      if (i % 30 == 0) flying += w.Flying();
    }
  }
  bench::ReportFrameTimes(state, us);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["bullets_flying"] = static_cast<double>(flying) / static_cast<double>((frames + 29) / 30);
  state.counters["bullets_made"] = static_cast<double>((*w.run)->FindObjectsOfType<game::BulletTower>(true).size());
  state.counters["towers"] = static_cast<double>(w.towers.size());
  state.counters["attackers"] = static_cast<double>(w.defence->lis_enemyMainScenes.size());
  long fired = 0;
  for (auto* t : w.towers) fired += kStock - t->AmmoCount();
  state.counters["volleys_per_s"] = static_cast<double>(fired) / ((warm + frames) / 60.0);
  state.counters["warmup_frames"] = warm;
  if (w.carrying) {
    int flyingBoxes = 0;
    for (game::FlyAmmoBox* b : (*w.run)->FindObjectsOfType<game::FlyAmmoBox>()) flyingBoxes += !b->Landed();
    state.counters["boxes_flying"] = flyingBoxes;
    auto* robot = w.defence->GetComponentInChildren<game::MainSceneReload>(true);
    state.counters["robot_working"] = robot && robot->IsActive ? 1 : 0;
  }
}
// 0: as the game plays; 1: without the attackers' hit feedback; 2: with the ammunition moving.
BENCHMARK(BM_Defence_FullWave)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Defence_GetEnemy(benchmark::State& state) {
  Wave w;
  if (!w.Open(false)) {
    state.SkipWithError("no defence or attackers in the hub");
    return;
  }
  for (game::MainSceneTowerContainer* t : w.towers) t->SetAmmoCount(0);  // the towers hold still
  for (int i = 0; i < 120; ++i) w.Step();
  const engine::Vec3 aim = w.towers[0]->mainSceneTower->AimPoint();
  const engine::SceneObject* self = &w.towers[0]->object();
  for (auto _ : state) {
    for (game::MainSceneEnemy* e : w.attackers) e->b_Aim = false;
    benchmark::DoNotOptimize(w.defence->GetEnemy(aim, 40, self));
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_Defence_GetEnemy)->Unit(benchmark::kMicrosecond);

}  // namespace
