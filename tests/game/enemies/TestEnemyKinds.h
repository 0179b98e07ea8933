#pragma once
// Small enemy kinds for the enemy-core tests: one that records its state callbacks and
// hit responses, a static prop and a boss.
#include "game/enemies/EnemyBase.h"

#include <string>
#include <vector>

namespace enemy_test {

using State = game::EnemyBase::EnemyState;

inline std::string Name(int s) { return game::EnumName(static_cast<State>(s)); }

class RecordingEnemy : public game::EnemyBase {
 public:
  std::vector<std::string> log;
  int hits = 0;
  int patrolUpdates = 0;
  float lastTimeInState = 0;
  bool keepAliveInDead = false;  // the Dead entry only records (no corpse, no destruction)

  void Hit(const game::HitBoxData& hit) override {
    ++hits;
    EnemyBase::Hit(hit);
  }
  void OnEnterPatrol(int p) override { log.push_back("enter Patrol from " + Name(p)); }
  void OnExitPatrol(int n) override { log.push_back("exit Patrol to " + Name(n)); }
  void OnUpdatePatrol(float, float t) override {
    ++patrolUpdates;
    lastTimeInState = t;
  }
  void OnEnterHavingTarget(int p) override { log.push_back("enter HavingTarget from " + Name(p)); }
  void OnExitHavingTarget(int n) override { log.push_back("exit HavingTarget to " + Name(n)); }
  void OnEnterControlled(int p) override {
    log.push_back("enter Controlled from " + Name(p));
    EnemyBase::OnEnterControlled(p);
  }
  void OnEnterDead(int p) override {
    log.push_back("enter Dead from " + Name(p));
    if (!keepAliveInDead) EnemyBase::OnEnterDead(p);
  }
};

class StaticEnemy : public game::EnemyBase {
 public:
  bool IsStaticKind() const override { return true; }
};

class BossEnemy : public game::EnemyBase {
 public:
  bool IsBossKind() const override { return true; }
};

}  // namespace enemy_test
