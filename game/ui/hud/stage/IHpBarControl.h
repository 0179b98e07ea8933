#pragma once
// What the enemies ask of the screen's boss bar (HpBarControl implements it and registers
// through SeamSlot<IHpBarControl>). Without one no boss bar shows.
#include "game/framework/core/SeamSlot.h"

namespace game {

class EnemyBase;

class IHpBarControl {
 public:
  virtual ~IHpBarControl() = default;

  // Binds the enemy on the first call, then shows its health (tweened with `withAni`).
  virtual void UpdateBossHealth(EnemyBase* /*enemy*/, bool /*withAni*/) {}
  // Closes the bar; given the dying enemy, only when that is the one bound (another boss's
  // death leaves the bar of a living one).
  virtual void BossDisable(EnemyBase* /*dying*/ = nullptr) {}
  // The boss warning before a boss wave (once, until the bar's activation hides it).
  virtual void BossWarningShow() {}

  static IHpBarControl& Instance() {
    static IHpBarControl none;
    return SeamSlot<IHpBarControl>::GetOr(none);
  }
};

}  // namespace game
