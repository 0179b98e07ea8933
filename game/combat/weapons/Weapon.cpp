/*
 * Links a weapon to its holder and copies the holder's levelled properties into the fields that
 * shots and hits use. Awake() finds the links and starts listening for level checks; Start() and
 * UpdateProperty() both go through ScheduleRefresh(), which calls ApplyProperty() after a delay.
 * Enemy damage comes from the attack level, while player damage is scaled by the master's bonus.
 * OnDestroy() ends the listening.
 */
#include "game/combat/weapons/Weapon.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/actor/IProp.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/framework/core/GameMath.h"
#include "game/data/props/PropHolder.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/FeedbackPlayer.h"

namespace game {

void Weapon::Awake() {
  engine::SceneObject& o = object();
  _searchTarget = o.GetComponentInParent<ISearchTarget>(true);
  _propHolder = o.GetComponentInParent<PropHolder>(true);
  _iProp = o.GetComponentInParent<IProp>(true);
  _holderAnimator = o.GetComponentInParent<engine::Animator>(true);
  _health = o.GetComponentInParent<IHealth>(true);
  // Health is the one link that must exist: without it the object is switched off, and neither the
  // listener nor linked_ is set.
  if (!_health) {
    engine::Log::Error("Check Weapon!!!!{}", o.name());
    o.SetActive(false);
    return;
  }
  // The qualified name is needed because the member UserType hides the enum inside this class.
  UserType = o.GetComponentInParent<PlayerBase>(true) ? game::UserType::Player : game::UserType::Enemy;
  EventManager::StartListening<PropHolder*>(EventNames::EVENT_LEVELUP_CHECK,
                                            Callback<PropHolder*>(this, &Weapon::UpdateProperty));
  listening_ = true;
  linked_ = true;
}

void Weapon::OnDestroy() {
  // Awake() can return before registering, so the flag limits removal to a listener that was
  // added.
  if (listening_)
    EventManager::StopListening<PropHolder*>(EventNames::EVENT_LEVELUP_CHECK,
                                             Callback<PropHolder*>(this, &Weapon::UpdateProperty));
  listening_ = false;
}

// The first read comes whether or not the holder has a property holder: without one every
// value takes its default (a damage of 1, not the 0 it starts with).
void Weapon::Start() { ScheduleRefresh(); }

void Weapon::UpdateProperty(PropHolder* holder) {
  // The null test matters: a weapon without a property holder would otherwise match a null
  // announcement.
  if (!holder || holder != _propHolder.Get()) return;
  ScheduleRefresh();
}

void Weapon::ScheduleRefresh() {
  IProp* prop = _iProp.Get();
  // The level is fixed here, not when the delay ends. Two checks within 0.1 s run two refreshes,
  // each with its own level.
  const int level = prop ? prop->CurrentLevel() : 1;
  // Bound to this weapon: a body root destroyed at once (a control switch) cancels it.
  engine::Ref<Weapon> self(this);
  QuindleUtils::DelayAction(
      [self, level] {
        if (Weapon* w = self.Get()) w->ApplyProperty(level);
      },
      0.1f);
}

void Weapon::ApplyProperty(int level) {
  // Without a property holder every value takes its default.
  const PropHolder* p = _propHolder.Get();
  auto F = [p](PropType t, int lv, float def) { return p ? p->GetPropValueF(t, lv, def) : def; };
  auto I = [p](PropType t, int lv, int def) { return p ? p->GetPropValueInt(t, lv, def) : def; };
  tempLevel = level;
  AttackCooldown = F(PropType::AttackCooldown, level, 0.5f);
  ExplosionRadius = F(PropType::ExplosionRadius, level, 0);
  ShotNumber = I(PropType::ShotNumber, level, 1);
  AimTime = F(PropType::AimTime, level, 0);
  AttackRange = F(PropType::AttackRange, level, 1);
  AttackMinRange = F(PropType::AttackMinRange, level, 0);
  DurationTime = F(PropType::DurationTime, level, 0);
  GroundEffectRange = F(PropType::GroundEffectRange, level, 0);
  KnockBack = F(PropType::KnockBack, level, 0);
  SuperKnockBack = F(PropType::SuperKnockBack, level, 0);
  // A super value of 0 counts as unset and takes the normal one: KnockBack 2 with SuperKnockBack 0
  // gives 2 for both. The screen shake below follows the same rule.
  if (SuperKnockBack == 0) SuperKnockBack = KnockBack;
  ScreenShake = F(PropType::ScreenShake, level, 0);
  SuperScreenShake = F(PropType::SuperScreenShake, level, 0);
  if (SuperScreenShake == 0) SuperScreenShake = ScreenShake;
  IProp* prop = _iProp.Get();
  // Spread and attack speed use the level at the time of reading. If the holder rose from 3 to 4
  // during the delay, these two read level 4 and the values above read level 3.
  const int now = prop ? prop->CurrentLevel() : level;
  SpreadAngle = F(PropType::SpreadAngle, now, 0);
  AttackSpeed = F(PropType::AttackSpeed, now, 1);
  // Only ever switched on here; a later level with no aim time leaves it true.
  if (AimTime != 0) IsNeedAim = true;

  if (UserType == game::UserType::Enemy) {
    // Enemies have a separate attack level for both damage values; without an IProp the captured
    // level serves.
    const int atk = prop ? prop->AtkLevel() : level;
    Damage = I(PropType::AttackDamage, atk, 1);
    ExplosionDamage = I(PropType::ExplosionDamage, atk, 0);
  } else {
    const float bonus = MasterDamageBonus();
    const int base = I(PropType::AttackDamage, level, 1);
    const int explosionBase = I(PropType::ExplosionDamage, level, 0);
    // The bonus is a fraction of the base: 20 with a bonus of 0.25 gives 20 + 5 = 25. Rounding
    // comes last, so the fraction is not lost before the sum.
    Damage = GameMath::RoundToInt(static_cast<float>(base) + static_cast<float>(base) * bonus);
    ExplosionDamage = GameMath::RoundToInt(static_cast<float>(explosionBase) + static_cast<float>(explosionBase) * bonus);
  }
}

float Weapon::MasterDamageBonus() {
  PlayerContainer* container = PlayerContainer::Instance();
  // The cast gives null both for no master and for one that is not an IGloobPlayer, and either way
  // the bonus is 0.
  auto* master = container ? dynamic_cast<IGloobPlayer*>(container->MasterPlayer.Get()) : nullptr;
  return master ? master->GetDamageBonus() : 0.0f;
}

void Weapon::PlayFeedback(const engine::Ref<FeedbackPlayer>& feedback) {
  if (FeedbackPlayer* f = feedback.Get()) f->PlayFeedbacks();
}

void Weapon::MissingReference(std::string_view what) {
  engine::Log::Error("Weapon {} needs its {}", object().name(), what);
  SetEnabled(false);
  // Clearing this lets code that asks linked() see that the weapon is out of use, as after a
  // failed Awake().
  linked_ = false;
}

void Weapon::FireTrigger(std::string_view trigger) const {
  if (engine::Animator* a = _holderAnimator.Get()) {
    a->ResetTrigger(trigger);
    a->SetTrigger(trigger);
  }
}

}  // namespace game
