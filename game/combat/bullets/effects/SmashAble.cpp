/*
 * Turns the physics contacts of a vehicle into damage, broken buildings, effects, sound and race
 * events. OnCollisionEnter sorts a contact by layer: breakable objects go to CrashIntoBuilding,
 * enemies to RamEnemy, and a crash or an accepted ram ends in a shake. OnTriggerEnter handles just
 * the race boost from the shatter layer. The components looked up in Awake may be absent and are
 * checked at each use, so the same code serves ordinary vehicles and the race car.
 */
#include "game/combat/bullets/effects/SmashAble.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/actor/IProp.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/bullets/IBuilding.h"
#include "game/combat/bullets/IRacePlayer.h"
#include "game/combat/bullets/IRaceScore.h"
#include "game/combat/hero/IGloobPlayer.h"
#include "game/data/props/PropHolder.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/GameMath.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"

#include <string>

namespace game {

using engine::Vec3;

namespace {

const bool kRegistered = engine::RegisterComponent<SmashAble>("SmashAble");

bool InRace() { return GameData::Instance().CurrentGameType == GameType::Race; }

// The hero's damage bonus; 0 while there is no hero.
float MasterDamageBonus() {
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* master = pc ? pc->MasterPlayer.Get() : nullptr;
  // A cast of null gives null, so a missing master and a master of another type both end in a
  // bonus of 0.
  auto* hero = dynamic_cast<IGloobPlayer*>(master);
  return hero ? hero->GetDamageBonus() : 0;
}

Vec3 NormalizeOrZero(const Vec3& v) {
  const float len = glm::length(v);
  // Very short vectors become zero, since dividing by a length of 0 would put NaN into the hit
  // direction.
  return len > 1e-5f ? v / len : Vec3(0);
}

}  // namespace

void SmashAble::Fields(engine::FieldList<SmashAble>& f) {
  f.Field("mHitItemEffect", &SmashAble::mHitItemEffect).Field("mHitEnemyEffect", &SmashAble::mHitEnemyEffect);
}

void SmashAble::Awake() {
  _iProp = GetComponent<IProp>();
  _propHolder = GetComponent<PropHolder>();
  _impulseSource = GetComponent<engine::ImpulseSource>();
  if (InRace()) _racePlayer = GetComponent<IRacePlayer>();
}

void SmashAble::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() != GameConstant::LayerMask_Shatter || !InRace()) return;
  if (IRacePlayer* car = _racePlayer.Get()) car->Strike(IRacePlayer::StrikeType::AddSpeed, 0, nullptr);
}

void SmashAble::OnCollisionEnter(const engine::Collision& collision) {
  const int layer = collision.gameObject().layer();
  if (layer == GameConstant::LayerMask_Breakable) {
    CrashIntoBuilding(collision);
    PlayCrashSound();
  } else if (layer == GameConstant::LayerMask_Enemy()) {
    // The sound follows the result, so an enemy without health or one still held off by the
    // throttle makes no noise.
    if (RamEnemy(collision)) PlayCrashSound();
  }
}

void SmashAble::CrashIntoBuilding(const engine::Collision& collision) {
  const engine::ContactPoint& contact = collision.contact;
  if (!mHitItemEffect.empty()) world().Instantiate(mHitItemEffect.path, contact.point, engine::math::Euler(contact.normal));
  auto* building = collision.gameObject().GetComponentInParent<IBuilding>(true);
  // The sphere has radius 3 and is swept 10 units from the contact point, against its normal. An
  // object without a building still gets the effect and the shake.
  if (building)
    building->ChangeToPartBuildingWithRayCast(contact.point, 3, -contact.normal, 10, collision.impulse);
  Shake();
  if (InRace() && building && building->IsSlowDown())
    if (IRacePlayer* car = _racePlayer.Get()) car->Strike(IRacePlayer::StrikeType::Breakable, 0, nullptr);
}

bool SmashAble::RamEnemy(const engine::Collision& collision) {
  engine::SceneObject& struck = collision.gameObject();
  IHealth* target = IHealth::Find(struck);
  if (!target) return false;
  auto* targetObject = dynamic_cast<engine::Object*>(target);
  // The instance id is the throttle key, so enemies do not hold each other back: of two contacts
  // with one enemy 0.1 seconds apart the second is dropped, while another enemy is hit at once.
  // The test stands before the effect, so a dropped contact spawns nothing.
  if (!targetObject || !QuindleUtils::CanClick(std::to_string(targetObject->instanceId()), kRamInterval)) return false;
  const engine::ContactPoint& contact = collision.contact;
  if (!mHitEnemyEffect.empty())
    world().Instantiate(mHitEnemyEffect.path, contact.point, engine::math::Euler(contact.normal));

  HitBoxData hit;
  hit.hitPoint = contact.point;
  hit.damageType = DamageType::Melee;
  if (InRace()) {
    IRacePlayer* car = _racePlayer.Get();
    if (car) {
      if (auto* score = struck.GetComponent<IRaceScore>()) {
        car->Strike(IRacePlayer::StrikeType::Enemy, score->Score(), &struck.transform());
        // The score and transform are used before the marker goes. A later ram on this object
        // finds no marker and reports 0 points.
        score->RemoveScore();
      } else {
        car->Strike(IRacePlayer::StrikeType::Enemy, 0, nullptr);
      }
      hit.direction = NormalizeOrZero(car->VelocityForward());
      // The push grows with speed: 10 m/s gives 40, against the fixed kHitBack outside the Race
      // mode.
      hit.hitBackDistance = car->NowSpeed() * 4;
    }
    // Set outside the car check, so the damage is dealt even without a race car; direction and
    // push then keep their defaults.
    hit.dmg = kRaceDamage;
    if (auto* enemy = struck.GetComponent<IEnemy>()) {
      const ActorBase* actor = enemy->AsActor();
      const RoleType role = actor ? actor->roleType : RoleType::None;
      const Vec3 at = struck.transform().position();
      // Roles other than Car and Zombie, and enemies without an actor, leave the name empty and
      // spawn nothing.
      const std::string_view effect = role == RoleType::Car ? kCarEffect : role == RoleType::Zombie ? kZombieEffect : "";
      if (!effect.empty())
        if (engine::SceneObject* fx = QuindleUtils::InstantiatePrefab(effect)) fx->transform().SetPosition(at);
    }
  } else {
    const int level = _iProp ? _iProp->CurrentLevel() : 1;
    const PropHolder* holder = _propHolder.Get();
    const float base = holder ? holder->GetPropValueF(PropType::RammingDamage, level, 0) : 0;
    // The bonus is a fraction of the base: 50 with a bonus of 0.2 gives 60. Without a PropHolder
    // the damage is 0, but the hit is still delivered.
    hit.dmg = GameMath::RoundToInt(base + base * MasterDamageBonus());
    hit.direction = -contact.normal;
    hit.hitBackDistance = kHitBack;
  }
  // The struck object is not read after this call, so whatever the hit does to it cannot disturb
  // the rest.
  target->TakeDamage(hit);
  Shake();
  return true;
}

void SmashAble::Shake() {
  if (engine::ImpulseSource* shake = _impulseSource.Get()) shake->GenerateImpulse();
}

void SmashAble::PlayCrashSound() {
  // The key is a fixed text rather than an id, so crashes into different objects share one limit.
  if (QuindleUtils::CanClick("carAttack", kSoundInterval)) Sound2D::PlayEffect(kSound);
}

}  // namespace game
