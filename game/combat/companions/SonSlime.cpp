/*
 * Equips, drives and disarms a companion slime. The default, level-up and merge calls all end in
 * GetSmallWeapon, whose half-second hop finishes in Arrive, where the weapon's animator and
 * movement settings take effect. Every Update runs UpdatePos, which settles the target, then the
 * destination, the facing and the attack; the order matters because each step reads what the
 * earlier ones left in HaveTarget, targetPos and CanAttack. followPos, supplied by the formation,
 * is both the place to return to and the centre of the leash.
 */
#include "game/combat/companions/SonSlime.h"

#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/companions/PlayerFollowGroup.h"
#include "game/combat/companions/SmallWeaponBase.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cctype>

namespace game {

static const bool kSonSlimeReg = engine::RegisterComponent<SonSlime>("SonSlime");

using engine::Tween;
using engine::Vec3;

void SonSlime::Fields(engine::FieldList<SonSlime>& f) {
  HostageBase::Fields(f);
  f.Field("agent", &SonSlime::agent)
      .Field("normalSpeed", &SonSlime::normalSpeed)
      .Field("acceleration", &SonSlime::acceleration)
      .Field("maxDistanceWithPlayer", &SonSlime::maxDistanceWithPlayer)
      .Field("searchRange", &SonSlime::searchRange)
      .Field("attackRange", &SonSlime::attackRange)
      .Field("aimRotateSpeed", &SonSlime::aimRotateSpeed);
}

// The name is lowercased to match the asset names: a kind named Pistol at level 2 gives
// "Prefabs/Weapon/SmallWeapon/Smallweapon_pistol_lv2".
std::string SonSlime::WeaponPath(GameConstant::LootObject kind, int level) {
  std::string name = EnumName(kind);
  // tolower is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "Prefabs/Weapon/SmallWeapon/Smallweapon_" + name + "_lv" + std::to_string(level);
}

void SonSlime::Awake() {
  HostageBase::Awake();
  if (!agent) agent = GetComponent<engine::NavMeshAgent>();
  // Other hostage types keep their agent untouched; UpdatePos has the same test.
  if (hostageType != HostageType::son) return;
  // Bound to this component: the companion's own tweens (completed by AttackScale) leave it be.
  Tween::DelayedCall(0.5f, [this] {
    if (engine::NavMeshAgent* a = agent.Get()) {
      a->SetEnabled(true);
      a->speed = normalSpeed;
      a->acceleration = acceleration;
    }
    NormalFollow = false;
  }).SetTarget(this);
}

void SonSlime::SetWeaponAnimator(SmallWeaponBase* weapon, bool on) {
  engine::Animator* a = weapon->weaponAnimator.Get();
  // Falls back to an animator on the weapon's own object when the field is not set.
  if (!a) a = weapon->GetComponent<engine::Animator>();
  if (a) a->SetEnabled(on);
}

void SonSlime::GetSmallWeapon(GameConstant::LootObject kind, const Vec3& startWorldPos, int weaponLevel) {
  // Kind and level are stored before the template is looked up, so they survive a failed load.
  LootObject = kind;
  WeaponLevel = weaponLevel;
  haveWeapon = true;
  NormalFollow = false;
  _smallWeaponBase.Reset();
  const std::string path = WeaponPath(kind, weaponLevel);
  engine::SceneObject* go = world().resources().Exists(path)
                                ? QuindleUtils::InstantiatePrefab(path, startWorldPos, engine::math::Identity(), &transform())
                                : nullptr;
  SmallWeaponBase* weapon = go ? go->GetComponent<SmallWeaponBase>() : nullptr;
  if (!weapon) {
    engine::Log::Error("SonSlime: no small weapon at '{}'; the slot keeps {} level {} unarmed", path, EnumName(kind),
                       weaponLevel);
    // The template exists but carries no SmallWeaponBase, so the useless instance is removed.
    if (go) world().Destroy(go);
    return;
  }
  engine::Transform& wt = go->transform();
  wt.SetLocalRotation(engine::math::Identity());
  // Off during the hop so that the animator does not interfere with the tween; Arrive turns it on
  // again.
  SetWeaponAnimator(weapon, false);
  // Halfway to the slime and 2.5 higher, in the slime's local space: a start at (4, 0, 0) passes
  // through (2, 2.5, 0) and ends at the origin.
  const Vec3 mid = wt.localPosition() * 0.5f + Vec3(0, 2.5f, 0);
  auto hop = Tween::NewSequence();
  hop.Append(Tween::LocalMove(&wt, mid, 0.25f).SetEase(engine::Ease::Linear))
      .Append(Tween::LocalMove(&wt, Vec3(0), 0.25f).SetEase(engine::Ease::Linear))
      .AppendCallback([this, weapon] { Arrive(weapon); })
      .SetTarget(go);

  // Held from here on, before the hop ends, so a drop in mid-air still finds the weapon.
  _smallWeaponBase = weapon;
  weapon->SetHolder(this);
  go->SetActive(true);
  // The weapon's ranges replace the slime's own; moveRange becomes the leash length.
  searchRange = weapon->searchRange;
  attackRange = weapon->attackRange;
  maxDistanceWithPlayer = weapon->moveRange;
  Sound2D::PlayEffect("Audio/equip");
}

void SonSlime::Arrive(SmallWeaponBase* weapon) {
  SetWeaponAnimator(weapon, true);
  // An armed slime stands at 1.3 times its size, and the punch swings around that; DropSmallWeapon
  // brings it back to 1.
  transform().SetLocalScale(Vec3(1.3f));
  Tween::PunchScale(&transform(), Vec3(0.5f), 1.0f, 10, 1);
  if (engine::NavMeshAgent* a = agent.Get()) {
    a->SetEnabled(true);
    a->stoppingDistance = 1.5f;
    a->speed = normalSpeed;
    if (weapon->needChangeSpeed) {
      a->speed = weapon->moveSpeed;
      a->acceleration = weapon->acceleration;
    }
  }
  // Switched only on landing, so the slime keeps its fixed formation point during the hop.
  FollowRotation = weapon->RotateWithPlayer;
}

void SonSlime::GetDefaultSmallWeapon(GameConstant::LootObject kind, int level) {
  // Starts at the slime itself, so the weapon rises to 2.5 above it and falls back.
  GetSmallWeapon(kind, transform().position(), level);
}

void SonSlime::LevelUpSmallWeapon() {
  if (!haveWeapon) return;
  if (WeaponLevel >= GameConfig::Instance().weaponSlimeMaxLevel) return;
  SmallWeaponBase* old = _smallWeaponBase.Get();
  // Read before the old weapon is destroyed; a slot without a weapon object starts from the slime.
  const Vec3 from = old ? old->transform().position() : transform().position();
  if (old) world().Destroy(&old->object());
  GetSmallWeapon(LootObject, from, WeaponLevel + 1);
}

void SonSlime::LevelUpByMerge(int toLevel, SmallWeaponBase* other, SonSlime* otherHolder) {
  if (!haveWeapon) return;
  Vec3 from = other ? other->transform().position()
                    : (otherHolder ? otherHolder->transform().position() : transform().position());
  if (SmallWeaponBase* own = _smallWeaponBase.Get()) world().Destroy(&own->object());
  if (other) world().Destroy(&other->object());
  // The cap applies here too: a request for level 5 with a maximum of 4 equips level 4. The other
  // holder's fields are not changed by this method.
  GetSmallWeapon(LootObject, from, std::min(toLevel, GameConfig::Instance().weaponSlimeMaxLevel));
}

void SonSlime::DropSmallWeapon(bool quickHide) {
  if (SmallWeaponBase* weapon = _smallWeaponBase.Get()) {
    engine::SceneObject* go = &weapon->object();
    // The hop is registered under this object; left running, it would pull the weapon back and
    // call Arrive after the drop.
    Tween::KillTarget(go);  // a hop still under way
    if (quickHide) {
      world().Destroy(go);
    } else {
      SetWeaponAnimator(weapon, false);
      engine::Transform& wt = go->transform();
      // Detached with its world pose kept, so the thrown weapon no longer moves or scales with the
      // slime.
      wt.SetParent(nullptr, true);
      const Vec3 r = QuindleUtils::RandomOnSphere(5, true);
      const engine::Quat start = wt.rotation();
      engine::Transform* t = &wt;
      // One and a half turns about the world X axis, applied on top of the starting rotation, done
      // in the first half of the one-second jump.
      Tween::Float(0, 540, 0.5f, [t, start](float a) { t->SetRotation(engine::math::AngleAxis(a, Vec3(1, 0, 0)) * start); })
          .SetEase(engine::Ease::Linear)
          .SetTarget(go);
      const Vec3 p = wt.position();
      // Only x and z of the random offset are used; the landing height is fixed at -2, and the
      // object is destroyed there.
      Tween::Jump(&wt, Vec3(p.x + r.x, -2, p.z + r.z), 7, 1, 1.0f).SetTarget(go).OnComplete([go] {
        go->world().Destroy(go);
      });
    }
  }
  _smallWeaponBase.Reset();
  FollowRotation = false;
  LootObject = GameConstant::LootObject::None;
  haveWeapon = false;
  NormalFollow = false;
  if (engine::NavMeshAgent* a = agent.Get()) {
    a->speed = normalSpeed;
    a->acceleration = acceleration;
  }
  Tween::Scale(&transform(), 1, 0.5f);
}

void SonSlime::AttackScale() {
  // Finishes a punch still running so that the scale is back at its end value; otherwise rapid
  // attacks would start from a half-punched size and drift.
  Tween::CompleteTarget(&transform());
  Tween::PunchScale(&transform(), Vec3(0.2f), 0.1f, 10, 1);
}

void SonSlime::DebugAdd() {
  if (SonSlimeContainer* c = SonSlimeContainer::Instance())
    if (PlayerFollowGroup* g = c->FollowGroup.Get()) g->AddWeaponSlime(this);
}

float SonSlime::GetDistanceFromPlayer() const { return engine::math::Distance(transform().position(), followPos); }

Vec3 SonSlime::GetRealTargetPos() const {
  // A slime on a moving point ignores its target here, though it can still face and attack it.
  if (FollowRotation || !HaveTarget) return followPos;
  const Vec3 offset = targetPos - followPos;
  const float d = engine::math::Magnitude(offset);
  if (d <= maxDistanceWithPlayer) return targetPos;
  // Stops at the edge of the leash on the line to the enemy: point at the origin, enemy at (8, 0,
  // 0) and leash 5 give (5, 0, 0). The division is reached only with d above the leash.
  return followPos + offset / d * maxDistanceWithPlayer;
}

void SonSlime::SearchEnemy() {
  IEnemyContainer* container = IEnemyContainer::Instance();
  if (!container) return;
  // Measured from the slime, not from its formation point.
  IEnemy* enemy = container->GetNearestTarget(transform().position(), searchRange, nullptr);
  engine::Transform* t = enemy ? enemy->Trans() : nullptr;
  // Finding nothing leaves the fields alone; UpdatePos has cleared them before it calls this.
  if (!t) return;
  targetEnemy = enemy;
  HaveTarget = true;
  targetPos = t->position();
  if (SmallWeaponBase* w = _smallWeaponBase.Get()) w->enemyTrans = t;
}

void SonSlime::UpdatePos() {
  if (hostageType != HostageType::son) return;
  engine::NavMeshAgent* a = agent.Get();
  // Nothing below runs until the agent is enabled and standing on the navigation mesh.
  if (!a || !a->isActiveAndEnabled() || !a->isOnNavMesh()) return;
  if (GameManager* gm = GameManager::Instance(); gm && gm->IsGamePause) return;

  // 1. Target upkeep: an armed companion keeps a live, free enemy within its leash.
  SmallWeaponBase* weapon = _smallWeaponBase.Get();
  if (!weapon) {
    targetEnemy.Reset();
    HaveTarget = false;
  } else {
    if (HaveTarget) {
      IEnemy* enemy = targetEnemy.Get();
      engine::Transform* t = enemy ? enemy->Trans() : nullptr;
      // The distance is the slime's own from its formation point, so a player walking away makes
      // it give up the enemy.
      if (!t || enemy->IsControlled() || GetDistanceFromPlayer() > maxDistanceWithPlayer) {
        targetEnemy.Reset();
        HaveTarget = false;
      } else {
        targetPos = t->position();
      }
    }
    // Also entered when the target was dropped just above, so a replacement can be found in the
    // same frame.
    if (!HaveTarget) {
      // Clears the weapon's aim as well, or a gun would keep pointing at the old enemy if the
      // search fails.
      weapon->enemyTrans.Reset();
      SearchEnemy();
    }
  }

  // 2, 3. Where to walk; the destination moves only in steps of more than a unit while it
  // follows its point.
  const Vec3 dest = GetRealTargetPos();
  // With the stored x at 0, a formation point at 0.8 changes nothing, while one at 1.1 becomes the
  // new destination.
  if (engine::math::Distance(dest, lastTargetPos) > 1 || HaveTarget || FollowRotation) lastTargetPos = dest;
  a->SetDestination(lastTargetPos);

  // 4. Facing.
  if (HaveTarget) {
    const Vec3 look = targetPos - transform().position();
    // A zero vector has no direction to look in. At 180 degrees per second and a fixed step of
    // 0.02 s, one call turns at most 3.6 degrees.
    if (engine::math::SqrMagnitude(look) > 0)
      transform().SetRotation(engine::math::RotateTowards(transform().rotation(), engine::math::LookRotation(look),
                                                          aimRotateSpeed * world().time().fixedDeltaTime()));
    // Depends on distance alone, so an attack does not wait for the turn to finish.
    CanAttack = engine::math::Distance(transform().position(), targetPos) <= attackRange;
    // The agent must not steer the rotation while the slime is turning toward its enemy.
    a->updateRotation = false;
    a->stoppingDistance = 2.5f;
  } else {
    CanAttack = false;
    a->updateRotation = true;
    a->stoppingDistance = 0.01f;
  }

  // 5. Attack while playing.
  if (GameManager::mGameState() != GameState::Playing) {
    // Outside play the slime still walks and turns; only the attack is held back.
    CanAttack = false;
  } else if (CanAttack && weapon) {
    // Called every frame in range; the weapon's own cooldown sets the pace.
    weapon->Attack();
  }
}

}  // namespace game
