/*
 * Drives a melee swing from two sides: Update decides when to swing and sets the animator's
 * trigger, then the clip's events, arriving through the relay, open and close the hit box. While
 * the box is open, OnTriggerEnter turns contacts into damage and uses hittedGoList to strike a
 * target once. IsAttacking blocks a second swing until the finish event or the timeout in Update,
 * and tempColdTime serves both the cooldown and that timeout. InitEvent needs the relay, so Awake
 * looks it up first.
 */
#include "game/combat/weapons/melee/MeleeWeaponBase.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<MeleeWeaponBase>("MeleeWeaponBase");
}

void MeleeWeaponBase::Awake() {
  Weapon::Awake();
  if (!linked()) return;
  _meleeAttackAnimationEvent = GetComponentInParent<MeleeAttackAnimationEvent>(true);
  if (_meleeAttackAnimationEvent)
    InitEvent();
  else
    engine::Log::Error("Need Add MeleeAttackAnimationEvent {}", HolderRoleName());
}

void MeleeWeaponBase::Start() {
  Weapon::Start();
  // The box starts closed, and the first swing waits one full cooldown.
  AttackEndEvent();
}

void MeleeWeaponBase::OnDestroy() {
  DestroyEvent();
  Weapon::OnDestroy();
}

void MeleeWeaponBase::InitEvent() {
  MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get();
  if (!relay) return;
  relay->mAttackStartEventCalled += {this, &MeleeWeaponBase::AttackStartEvent};
  // With a single hit box the second event just closes it.
  relay->mAttackSecondEventCalled += {this, &MeleeWeaponBase::AttackEndEvent};
  relay->mAttackEndEventCalled += {this, &MeleeWeaponBase::AttackEndEvent};
  relay->mAttackFinishEventCalled += {this, &MeleeWeaponBase::AttackFinishEvent};
}

void MeleeWeaponBase::DestroyEvent() {
  // Drops every listener of these events, not only this weapon's (other weapons of the
  // same body lose them too).
  MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get();
  if (!relay) return;
  relay->mAttackStartEventCalled.Clear();
  relay->mAttackSecondEventCalled.Clear();
  relay->mAttackEndEventCalled.Clear();
  relay->mAttackFinishEventCalled.Clear();
}

void MeleeWeaponBase::Update() {
  tempColdTime += world().time().deltaTime();
  // Comes before the release below, so a stuck swing is freed in one frame and the next swing can
  // start in the following one at the earliest.
  if (CheckCanAttack()) Attack();
  // A swing whose finish never came is released.
  if (IsAttacking && tempColdTime > kStuckSwingSeconds) IsAttacking = false;
}

bool MeleeWeaponBase::CheckCanAttack() {
  ISearchTarget* h = holder();
  return h && GameManager::mGameState() == GameState::Playing && !IsAttacking && tempColdTime >= AttackCooldown &&
         h->CanFire();
}

void MeleeWeaponBase::Attack() {
  tempColdTime = 0;
  // One key for every melee weapon of either side: the loser waits another full cooldown.
  if (!QuindleUtils::CanClick(kDebounceKey, kDebounceSeconds)) return;
  if (UserType == game::UserType::Player) PlayFeedback(attackFeedback);
  // Set before the trigger so the swing starts at the current AttackSpeed.
  if (engine::Animator* a = holderAnimator()) a->SetFloat(GameConstant::AniHashAttackSpeed, AttackSpeed);
  IsAttacking = true;
  if (ISearchTarget* h = holder()) h->SetIsAttacking(true);
  FireTrigger(AniMeleeAttack);
}

void MeleeWeaponBase::AttackStartEvent() {
  if (ISearchTarget* h = holder()) h->SetIsAttacking(true);
  if (engine::Collider* box = mHitBox.Get()) box->SetEnabled(true);
  // A target struck in the last opening may be struck again in this one.
  hittedGoList.clear();
  tempColdTime = 0;
  ISearchTarget* h = holder();
  if (engine::TrailRenderer* trail = weaponTrail.Get(); trail && !(h && h->IsReleaseAttacking())) trail->emitting = true;
}

// Also called by Start and by AttackFinishEvent, so it has to work on a box that is already
// closed. Each call restarts the cooldown.
void MeleeWeaponBase::AttackEndEvent() {
  if (engine::Collider* box = mHitBox.Get()) box->SetEnabled(false);
  hittedGoList.clear();
  tempColdTime = 0;
  if (engine::TrailRenderer* trail = weaponTrail.Get()) trail->emitting = false;
}

// Closing the box here covers a swing cut off before its end event. It also means that the
// cooldown is counted from the finish: with a cooldown of 1 s, the next swing can start about 1 s
// after this call.
void MeleeWeaponBase::AttackFinishEvent() {
  if (ISearchTarget* h = holder()) h->SetIsAttacking(false);
  IsAttacking = false;
  AttackEndEvent();
}

void MeleeWeaponBase::OnTriggerEnter(engine::Collider& other) {
  const int layer = other.object().layer();
  const int wanted = UserType == game::UserType::Enemy ? GameConstant::LayerMask_Player() : GameConstant::LayerMask_Enemy();
  if (layer != wanted) return;
  IHealth* health = IHealth::Find(other);
  if (!health) return;
  // Compares the health component, not the collider, so two colliders that lead to the same health
  // count as one target.
  for (const auto& struck : hittedGoList)
    if (struck.Get() == health) return;
  // Entered before TakeDamage, so a contact reported while the damage is dealt finds the target
  // already listed.
  hittedGoList.emplace_back(health);

  const engine::Vec3 me = transform().position();
  engine::Transform* from = AnimatorTrans();
  const engine::Vec3 offset = other.object().transform().position() - (from ? from->position() : me);
  HitBoxData hit;
  hit.dmg = Damage;
  hit.hitPoint = other.ClosestPoint(me);
  // Height counts here: an offset of (3, 4, 0) gives (0.6, 0.8, 0). Nearly coinciding positions
  // give a zero direction, as there is no usable length to divide by.
  hit.direction = engine::math::Magnitude(offset) < 0.00001f ? engine::Vec3(0) : engine::math::Normalized(offset);
  hit.hitBackDistance = HitBack();
  hit.damageType = DamageType::Melee;
  hit.screenShake = Shake();
  hit.isSmallWeapon = false;
  hit.killSlowMotion = KillSlowMotion;
  engine::Ref<MeleeWeaponBase> self(this);
  health->TakeDamage(hit);
  if (!self) return;  // the hit ended this body
  PlayFeedback(hitFeedback);
  Hit(hit.hitPoint, from ? from->forward() : transform().forward());
  if (!mEffectHitBody.empty()) {
    if (engine::SceneObject* fx = world().Instantiate(mEffectHitBody.path, hit.hitPoint, engine::math::Identity()))
      fx->transform().SetEulerAngles(hit.direction);  // the direction's components, as degrees
  }
}

engine::Transform* MeleeWeaponBase::AnimatorTrans() const {
  if (engine::Animator* a = holderAnimator()) return &a->transform();
  if (ISearchTarget* h = holder()) return &h->MyTrans();
  return nullptr;
}

std::string MeleeWeaponBase::HolderRoleName() const {
  // A PlayerBase higher up wins over a nearer ActorBase of another kind.
  const ActorBase* actor = object().GetComponentInParent<PlayerBase>(true);
  if (!actor) actor = object().GetComponentInParent<ActorBase>(true);
  return actor ? EnumName(actor->roleType) : std::string("None");
}

// Asked at the moment of the hit, so a release attack that begins while the box is open already
// changes the next strike.
float MeleeWeaponBase::HitBack() const {
  ISearchTarget* h = holder();
  return h && h->IsReleaseAttacking() ? SuperKnockBack : KnockBack;
}

float MeleeWeaponBase::Shake() const {
  ISearchTarget* h = holder();
  return h && h->IsReleaseAttacking() ? SuperScreenShake : ScreenShake;
}

}  // namespace game
