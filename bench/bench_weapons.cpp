// Body weapons at stage scale: 300 armed holders of mixed kinds (volley guns, aimed cannons
// with their indicators, pistol bursts, shotguns, streams, melee swings, enemy throwers and
// enemy double guns), each with a target it may fire at, firing no-op bullets.
//
// BM_Weapons_300ArmedOwnWork times the weapons' own per-frame callbacks for one frame (their
// cooldowns, aim cycles, shots and launches; the benchmark calls them in place of the world),
// the rest of the frame (animators, sequences, bullets) running untimed between samples; reported as median and 99th percentile per frame
// and as a share of the 16.7 ms budget (goal: 0.15 ms, about 1 %), with the shots and heap
// allocations per frame (a shot starts a sequence, which allocates). BM_Weapons_IdleFrame-
// Allocations counts what the weapons allocate in frames in which none shoots (aims running,
// swings and streams idle): the goal is none.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/weapons/AimLookAt.h"
#include "game/combat/weapons/melee/MeleeWeaponBase.h"
#include "game/combat/weapons/ranged/RangeWeapon.h"
#include "game/combat/weapons/ranged/WeaponCannon.h"
#include "game/combat/weapons/ranged/WeaponContinue.h"
#include "game/combat/weapons/ranged/WeaponDoubleGunEnemy.h"
#include "game/combat/weapons/ranged/WeaponM1911.h"
#include "game/combat/weapons/ranged/WeaponShotgun.h"
#include "game/combat/weapons/thrown/ThrowEnemyWeapon.h"
#include "tests/support/combat/RigBullet.h"
#include "tests/support/combat/WeaponRig.h"

#include "bench/AllocCounter.h"
#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using engine::Vec3;
using game::PropType;
using testing_support::PropValue;
using testing_support::RigHolder;
using testing_support::Side;

constexpr const char* kNoopBullet = "Bench/NoopBullet";
constexpr int kHolders = 300;

struct Armoury {
  std::unique_ptr<testing_support::WeaponRig> rig;
  std::vector<game::Weapon*> weapons;
  std::vector<RigHolder> holders;

  explicit Armoury(float aimTime = 0.5f) {
    engine::Log::SetConsole(false);
    rig = std::make_unique<testing_support::WeaponRig>();
    // A bullet that flies nowhere and ends after a few frames.
    rig->engine().resources().AddText(kNoopBullet, R"({"name": "Noop", "components": [{"type": "RigBullet",
      "maxLifeTime": 0.1, "mFromPlayerLayerMask": ["Enemy"], "mFromEnemyLayerMask": ["Player"]}]})");
    for (int i = 0; i < kHolders; ++i) Arm(i, aimTime);
    for (RigHolder& h : holders) rig->Wake(h);
    rig->world().StepSeconds(0.3);
    rig->Playing();
  }

  void Arm(int i, float aimTime) {
    const Vec3 at(static_cast<float>(i % 20) * 6, 0, static_cast<float>(i / 20) * 6);
    const int kind = i % 8;
    static const char* kControllers[] = {"Animators/Weapon/Shooting", "Animators/Weapon/Shooting", "Animators/Weapon/Shooting",
                                         "Animators/Weapon/Shooting", "Animators/Weapon/Shooting", "Animators/Weapon/Melee",
                                         "Animators/Weapon/ThrowEnemy", "Animators/Weapon/DoubleGunEnemy"};
    std::vector<PropValue> props = {{PropType::AttackDamage, 3}, {PropType::AttackCooldown, 0.8f + 0.01f * static_cast<float>(i % 13)},
                                    {PropType::AttackRange, 8}, {PropType::ShotNumber, 3}, {PropType::DurationTime, 1}};
    if (kind == 1 || kind == 6) props.push_back({PropType::AimTime, aimTime});
    RigHolder h = rig->Holder(Side::Enemy, at, props, kControllers[kind]);
    engine::SceneObject* target = rig->engine().CreateObject("Target");
    target->transform().SetPosition(at + Vec3(0, 0, 3));
    game::Weapon* w = nullptr;
    auto bullet = [](game::WeaponBase& g) { g.mBulletGo = engine::PrefabRef{kNoopBullet}; };
    switch (kind) {
      case 0: w = rig->AddWeapon<game::RangeWeapon>(h, [&](game::RangeWeapon& g) {
          bullet(g);
          g.multiBullet = true;
          g.bulletNumber = 3;
          g.bulletDelay = 0.05f;
        });
        break;
      case 1: {
        auto* c = rig->AddWeapon<game::WeaponCannon>(h, bullet);
        engine::SceneObject* ring = rig->engine().CreateObject("Ring");
        c->targetIndicatorGo = ring;
        c->targetIndicatorGo2 = rig->engine().CreateObject("Disc", &ring->transform());
        w = c;
        break;
      }
      case 2: w = rig->AddWeapon<game::WeaponM1911>(h, [&](game::WeaponM1911& g) { bullet(g); }); break;
      case 3: w = rig->AddWeapon<game::WeaponShotgun>(h, [&](game::WeaponShotgun& g) { bullet(g); }); break;
      case 4: {
        auto* s = rig->AddWeapon<game::WeaponContinue>(h);
        auto* stream = rig->engine().CreateObject("Stream", &h.weaponObject->transform())->AddComponent<game::BulletContinueBase>();
        stream->maxLifeTime = 0;
        s->continueBullet = stream;
        w = s;
        break;
      }
      case 5: {
        auto* m = rig->AddWeapon<game::MeleeWeaponBase>(h, {}, false);
        m->mHitBox = rig->AddHitBox(h, 1);
        w = m;
        break;
      }
      case 6: w = rig->AddWeapon<game::ThrowEnemyWeapon>(h, [&](game::ThrowEnemyWeapon& g) { bullet(g); }); break;
      case 7: {
        auto* d = rig->AddWeapon<game::WeaponDoubleGunEnemy>(h, [&](game::WeaponDoubleGunEnemy& g) { bullet(g); });
        for (int side = 0; side < 2; ++side) {
          engine::SceneObject* m = rig->engine().CreateObject(side ? "Right" : "Left", &h.weaponObject->transform());
          m->transform().SetLocalPosition({side ? 0.5f : -0.5f, 1, 0.5f});
          auto* aim = m->AddComponent<game::AimLookAt>();
          aim->OnlyRotate = true;
          aim->rootTrans = &m->transform();
          aim->targetTrans = &target->transform();
          (side ? d->RightMuzzleGo : d->LeftMuzzleGo) = &m->transform();
          (side ? d->rightAim : d->leftAim) = aim;
        }
        w = d;
        break;
      }
    }
    h.Aim(&target->transform());
    weapons.push_back(w);
    holders.push_back(h);
  }

  void SetCanFire(bool on) {
    for (RigHolder& h : holders) h.script->canFire = on;
  }
};

struct FrameTimes {
  std::vector<double> us;
  void Report(benchmark::State& state) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    const double median = us[us.size() / 2];
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    state.counters["median_us"] = median;
    state.counters["p99_us"] = p99;
    state.counters["median_%"] = bench::BudgetPercent(median * 1e-6);
    bench::ReportBudget(state);
  }
};

void BM_Weapons_300ArmedOwnWork(benchmark::State& state) {
  Armoury a;
  a.rig->world().StepSeconds(2);  // every kind has shot, aimed or swung at least once
  // From here the loop below is the weapons' per-frame callback: the world no longer calls it.
  for (game::Weapon* w : a.weapons) a.rig->engine().UnregisterHooks(w);
  FrameTimes times;
  times.us.reserve(20000);
  long allocs = 0;
  size_t shots = 0;
  int frames = 0;
  for (auto _ : state) {
    testing_support::RigBullet::Clear();
    const long before = bench::AllocCount();
    const auto t0 = std::chrono::steady_clock::now();
    for (game::Weapon* w : a.weapons) w->Update();
    const auto t1 = std::chrono::steady_clock::now();
    allocs += bench::AllocCount() - before;
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    times.us.push_back(us);
    state.SetIterationTime(us * 1e-6);
    a.rig->world().Step();  // the rest of the frame, untimed
    shots += testing_support::RigBullet::Launches().size();
    ++frames;
  }
  times.Report(state);
  state.counters["shots_per_frame"] = frames ? static_cast<double>(shots) / frames : 0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / frames : 0;
}
BENCHMARK(BM_Weapons_300ArmedOwnWork)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_Weapons_IdleFrameAllocations(benchmark::State& state) {
  Armoury a(1e6f);  // aims that never end
  a.rig->world().StepSeconds(2);
  a.SetCanFire(false);  // swings, streams and unaimed guns idle; the aims keep running
  a.rig->world().StepSeconds(2);
  for (game::Weapon* w : a.weapons) a.rig->engine().UnregisterHooks(w);
  testing_support::RigBullet::Clear();
  long weaponAllocs = 0, frameAllocs = 0;
  int frames = 0;
  for (auto _ : state) {
    const long before = bench::AllocCount();
    for (game::Weapon* w : a.weapons) w->Update();
    const long mid = bench::AllocCount();
    a.rig->world().Step();
    weaponAllocs += mid - before;
    frameAllocs += bench::AllocCount() - mid;
    ++frames;
  }
  // The rest of the frame allocates on its own now and then (the play-time bookkeeping writes
  // the save once a second).
  bench::ReportBudget(state);
  state.counters["weapon_allocs_per_frame"] = frames ? static_cast<double>(weaponAllocs) / frames : 0;
  state.counters["other_allocs_per_frame"] = frames ? static_cast<double>(frameAllocs) / frames : 0;
  state.counters["shots"] = static_cast<double>(testing_support::RigBullet::Launches().size());
}
BENCHMARK(BM_Weapons_IdleFrameAllocations)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
