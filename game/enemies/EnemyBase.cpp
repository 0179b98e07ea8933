/*
 * Runs an enemy from creation to death or take-over by the player. Awake links it to its
 * container, builds the state machine and sets levels and stats; OnActive, called by the
 * container, opens it to damage. TakeDamage lowers the health and goes to Hit or Dead, and Dead
 * triggers the state whose entry makes the corpse and drops and destroys the enemy. A take-over
 * runs PrepareControl, Control and CancelControl in that order, and the release ends in Dead too.
 * These steps share lastHit, which shapes the corpse's push, and the flags for dead, active,
 * controlled and invincible.
 */
#include "game/enemies/EnemyBase.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/props/PropHolder.h"
#include "game/data/save/GameData.h"
#include "game/enemies/DeadRagdoll.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/EnemyDrop.h"
#include "game/enemies/EnemyRoot.h"
#include "game/enemies/IPatrolPath.h"
#include "game/enemies/IScanLine.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/framework/sound/Haptics.h"
#include "game/stages/IStageManager.h"
#include "game/ui/hud/stage/IHpBarControl.h"
#include "game/ui/hud/world/IHudUI.h"
#include "game/ui/hud/world/TargetIndicator.h"

#include <cmath>
#include <string>

namespace game {

static const bool kEnemyBaseReg = engine::RegisterComponent<EnemyBase>("EnemyBase");

namespace {
// During an object's creation step its children are not active yet (activation reaches them
// next): one counts as active when it and every object up to `from` are switched on.
template <class T>
T* FirstActiveBelow(const engine::SceneObject& from) {
  // With from itself switched off, nothing below it can be active.
  if (!from.activeInHierarchy()) return nullptr;
  for (T* found : from.GetComponentsInChildren<T>(true)) {
    const auto* c = dynamic_cast<const engine::Component*>(found);
    bool on = c != nullptr;
    // Walks up from the found object and stops after checking from. A bar under an inactive panel
    // is passed over, even if the bar itself is switched on.
    for (const engine::Transform* t = c ? &c->transform() : nullptr; on && t; t = t->parent()) {
      on = t->object().activeSelf();
      if (&t->object() == &from) break;
    }
    if (on) return found;
  }
  return nullptr;
}
}  // namespace

bool EnemyBase::CrazyMode() const { return GameData::Instance().CurrentGameType == GameType::CrazyStage; }

// --- creation -------------------------------------------------------------------------

void EnemyBase::Awake() {
  _playerContainer = PlayerContainer::Instance();
  _hurtEffect = GetComponentInChildren<HurtEffect>(true);

  if (!CrazyMode()) {
    FindHudUI(false);
  } else {
    // The bar of a Crazy-mode boss is made by the mode a moment after the boss; other
    // enemies there have none.
    engine::Ref<EnemyBase> self(this);
    // By the time this runs the mode can have marked its boss: a marked one takes an active bar,
    // another boss accepts an inactive one too, and ordinary enemies keep HudUI_ unset.
    engine::Tween::DelayedCall(0.2f, [self] {
      if (!self) return;
      if (self->IsCrazyStageBoss()) self->FindHudUI(false);
      else if (self->IsBoss() || self->IsBossKind()) self->FindHudUI(true);
    }).SetTarget(this);
  }

  // The order matters: the levels must be set before InitProperty reads stats at them, and the
  // search range must be known before PrepareScanLine passes it on.
  RegisterWithContainer();
  InitFsm();
  SetLevel();
  InitProperty();

  impulseSource = GetComponent<engine::ImpulseSource>();
  if (!impulseSource) {
    auto* source = object().AddComponent<engine::ImpulseSource>();
    source->shape = engine::ImpulseShape::Bump;
    source->duration = 0.1f;
    impulseSource = source;
  }

  if (!IsStaticKind()) {
    if (patrolStyle == PatrolStyle::PatrolWithPath && (!patrolPath || patrolPath->NodeCount() == 0)) {
      patrolStyle = PatrolStyle::Stay;
      engine::Log::Error("{} PatrolPath is empty", EnumName(roleType));
    }
    PrepareTargetIndicator();
  } else {
    // Static kinds search by range, which makes PrepareScanLine below switch off the scan line it
    // finds.
    _searchStyle = SearchStyle::RangeSearch;
    patrolStyle = PatrolStyle::Stay;
  }
  PrepareScanLine();
  PrepareHitFeedback();
}

void EnemyBase::FindHudUI(bool includeInactive) {
  engine::Transform* parent = transform().parent();
  // The search starts one level up when there is a parent, so a bar placed beside the enemy is
  // found as well as one below it.
  engine::SceneObject& from = parent ? parent->object() : object();
  HudUI_ = includeInactive ? from.GetComponentInChildren<IHudUI>(true) : FirstActiveBelow<IHudUI>(from);
}

void EnemyBase::RegisterWithContainer() {
  EnemyContainer* container = GetComponentInParent<EnemyContainer>(true);
  if (!container) {
    // Such an enemy is never registered, activated or counted.
    engine::Log::Error("没有找到父节点EnemyContainer.请检查关卡设置{}", EnumName(roleType));
    return;
  }
  _enemyContainer = container;
  container->AddEnemy(this);
  // OnDestroy removes this same callback; a container that outlived the enemy would otherwise call
  // into a destroyed object.
  container->OnContainerActive += Callback<>(this, &EnemyBase::OnActive);
  registered_ = true;
}

void EnemyBase::PrepareTargetIndicator() {
  if (CrazyMode() && !IsBoss() && !IsBossKind()) return;
  // An indicator from the template is used as it is. A new one starts switched off, and OnActive
  // switches the indicator on.
  if (TargetIndicator* own = GetComponentInChildren<TargetIndicator>(true)) {
    targetIndicator = own;
    return;
  }
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(kTargetIndicatorPath, &transform());
  if (!go) return;
  targetIndicator = go->GetComponentInChildren<TargetIndicator>(true);
  go->SetActive(false);
}

void EnemyBase::PrepareScanLine() {
  mScan = FirstActiveBelow<IScanLine>(object());
  if (!mScan) return;
  // Range search needs no line, so the line's object is switched off and mScan is left empty.
  if (_searchStyle == SearchStyle::RangeSearch) {
    if (auto* c = dynamic_cast<engine::Component*>(mScan.Get())) c->object().SetActive(false);
    mScan.Reset();
    return;
  }
  mScan->InitScanLine(SearchRange(), searchAngle);
}

void EnemyBase::PrepareHitFeedback() {
  engine::PrefabRef path = RoleTypeSO::Instance().GetEnemyHitFeedback(roleType);
  // Without a path hitFeedback stays empty, and the damage text, the hit effect and the kill
  // effect with its slow motion are all skipped.
  if (path.empty()) return;
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(path.path, &transform());
  if (go) hitFeedback = go->GetComponentInChildren<FeedbackPlayer>(true);
}

void EnemyBase::Start() {
  // startPos_ is the centre for GetRandomNewWayPoint; saveScale, taken below, is the size Hit
  // returns to and a boss's corpse takes.
  startPos_ = transform().position();
  if (!scaleModelTrans) scaleModelTrans = &transform();
  saveScale = scaleModelTrans->localScale();
  StartFsm();
}

void EnemyBase::Update() {
  if (isDead_) return;
  const GameState state = GameManager::mGameState();
  if (state != GameState::Prepare && state != GameState::Playing) return;
  StateMachine.Update(world().time().deltaTime());
}

void EnemyBase::OnDestroy() {
  if (EnemyContainer* c = _enemyContainer.Get()) c->OnContainerActive -= Callback<>(this, &EnemyBase::OnActive);
}

// --- state machine ---------------------------------------------------------------------

void EnemyBase::InitFsm() {
  using S = EnemyState;
  auto id = [](S s) { return static_cast<int>(s); };
  LightFsm& fsm = StateMachine;
  // Start has no handlers. An ad enemy stays in it because StartFsm returns early, which is why
  // Start has its own transition to Controlled.
  fsm.AddState(id(S::Start));
  fsm.AddState(
      id(S::Patrol), [this](int p) { OnEnterPatrol(p); }, [this](int n) { OnExitPatrol(n); },
      [this](float dt, float t) { OnUpdatePatrol(dt, t); });
  fsm.AddState(
      id(S::HavingTarget), [this](int p) { OnEnterHavingTarget(p); }, [this](int n) { OnExitHavingTarget(n); },
      [this](float dt, float t) { OnUpdateHavingTarget(dt, t); });
  fsm.AddState(
      id(S::LoseTarget), [this](int p) { OnEnterLoseTarget(p); }, [this](int n) { OnExitLoseTarget(n); },
      [this](float dt, float t) { OnUpdateLoseTarget(dt, t); });
  fsm.AddState(
      id(S::Controlled), [this](int p) { OnEnterControlled(p); }, [this](int n) { OnExitControlled(n); },
      [this](float dt, float t) { OnUpdateControlled(dt, t); });
  fsm.AddState(
      id(S::CancelControl), [this](int p) { OnEnterCancelControl(p); }, [this](int n) { OnExitCancelControl(n); },
      [this](float dt, float t) { OnUpdateCancelControl(dt, t); });
  fsm.AddState(
      id(S::Dead), [this](int p) { OnEnterDead(p); }, [this](int n) { OnExitDead(n); },
      [this](float dt, float t) { OnUpdateDead(dt, t); });
  fsm.AddState(
      id(S::LeavingTarget), [this](int p) { OnEnterLeavingTarget(p); }, [this](int n) { OnExitLeavingTarget(n); },
      [this](float dt, float t) { OnUpdateLeavingTarget(dt, t); });

  // Target events move an enemy from Patrol to HavingTarget and on to LoseTarget, with
  // LeavingTarget as a detour while the target is too close. kTakenOver is accepted from Start,
  // Patrol and these target states; kReleased leads out of Controlled.
  fsm.AddTransition(id(S::Patrol), id(S::HavingTarget), kTargetFound);
  fsm.AddTransition(id(S::HavingTarget), id(S::LoseTarget), kTargetLost);
  fsm.AddTransition(id(S::CancelControl), id(S::Dead), kDied);
  fsm.AddTransition(id(S::Patrol), id(S::Controlled), kTakenOver);
  fsm.AddTransition(id(S::HavingTarget), id(S::Controlled), kTakenOver);
  fsm.AddTransition(id(S::LoseTarget), id(S::Controlled), kTakenOver);
  fsm.AddTransition(id(S::Controlled), id(S::CancelControl), kReleased);
  fsm.AddAnyToTransition(id(S::Dead), kDied);
  fsm.AddTransition(id(S::HavingTarget), id(S::LeavingTarget), kTargetTooClose);
  fsm.AddTransition(id(S::LeavingTarget), id(S::HavingTarget), kTargetFound);
  fsm.AddTransition(id(S::LeavingTarget), id(S::LoseTarget), kTargetLost);
  fsm.AddTransition(id(S::HavingTarget), id(S::Controlled), kTakenOver);
  fsm.AddTransition(id(S::LeavingTarget), id(S::Controlled), kTakenOver);
  fsm.AddTransition(id(S::Start), id(S::Controlled), kTakenOver);
}

void EnemyBase::StartFsm() {
  if (isAdEnemy_) return;
  StateMachine.SwitchToState(static_cast<int>(EnemyState::Patrol), true);
}

// --- activation ------------------------------------------------------------------------

void EnemyBase::OnActive() {
  if (isAdEnemy_) return;
  StartFsm();
  // Until this is set TakeDamage ignores hits, so enemies of a container that is not yet active
  // cannot be hurt.
  isActive_ = true;
  if (targetIndicator) targetIndicator->object().SetActive(true);
  if (IsBossKind() || isBoss_) {
    isBoss_ = true;
    if (CrazyMode()) {
      // In Crazy mode other bosses show their own bar, but the shared boss bar and the event
      // belong to the stage's boss.
      if (isCrazyStageBoss_) {
        EventManager::TriggerEvent(EventNames::EVENT_BOSS_ACTIVE);
        IHpBarControl::Instance().UpdateBossHealth(this, false);
      }
      if (IHudUI* bar = HudUI()) bar->AlwaysShow();
    } else {
      EventManager::TriggerEvent(EventNames::EVENT_BOSS_ACTIVE);
      IHpBarControl::Instance().UpdateBossHealth(this, false);
    }
  }
  // Sets static kinds upright at the parent's zero height: local position (4, 0.3, -2) becomes (4,
  // 0, -2), and angles (5, 90, 2) become (0, 90, 0). Bosses keep their pose.
  if (IsStaticKind() && !isBoss_) {
    engine::Transform& t = transform();
    t.SetLocalEulerAngles({0, t.localEulerAngles().y, 0});
    engine::Vec3 p = t.localPosition();
    t.SetLocalPosition({p.x, 0, p.z});
  }
}

// --- levels and stats -----------------------------------------------------------------

void EnemyBase::SetLevel() {
  // Set before the row is applied, since bosses use their own attack and health offsets.
  if (IsBossKind()) isBoss_ = true;
  const GameType mode = GameData::Instance().CurrentGameType;
  const bool rowMode = mode == GameType::MainStage || mode == GameType::SurviveStage || mode == GameType::CrazyStage;
  EnemyDifficulty row;
  if (rowMode) IStageManager::Instance().GetCurrentStageDifficulty(row);
  if (GameConfig::Instance().IsNewEnemyLevelConfig) {
    if (!rowMode) {
      SetCurrentLevel(level);
      SetAtkLevel(level);
      SetHpLevel(level);
      SetResLevel(level);
      return;
    }
    // With level 3 and a row of difficult 2, difficultAtt 1 and difficultBossAtt 4, an ordinary
    // enemy gets level 5 and attack level 4, a boss level 5 and attack level 7.
    SetCurrentLevel(level + row.difficult);
    SetAtkLevel(level + (isBoss_ ? row.difficultBossAtt : row.difficultAtt));
    SetHpLevel(level + (isBoss_ ? row.difficultBossHP : row.difficultHP));
    SetResLevel(level + row.resourceLV);
    return;
  }
  // With the switch off, the row raises just the current level; attack, health and resources stay
  // at the plain level.
  SetCurrentLevel(rowMode ? level + row.difficult : level);
  SetAtkLevel(level);
  SetHpLevel(level);
  SetResLevel(level);
}

void EnemyBase::InitProperty() {
  propHolder = GetComponentInChildren<PropHolder>(true);
  const PropHolder* holder = propHolder.Get();
  auto read = [holder](PropType type, int atLevel, float fallback) {
    return holder ? holder->GetPropValueF(type, atLevel, fallback) : fallback;
  };
  // Without a holder the enemy has 1 health, move speed 1 and ranges of 0.
  SetMaxHp(holder ? holder->GetPropValueInt(PropType::Hp, HpLevel(), 1) : 1);
  SetCurrentHp(MaxHp());
  moveSpeed_ = read(PropType::MoveSpeed, CurrentLevel(), 1);
  searchRange_ = read(PropType::SearchRange, CurrentLevel(), 0);
  attackRange_ = read(PropType::AttackRange, CurrentLevel(), 0);
  chaseSpeed_ = read(PropType::ChaseSpeed, CurrentLevel(), 0);
  // Zero means that no chase speed is given, so chasing uses the move speed.
  if (chaseSpeed_ == 0) chaseSpeed_ = moveSpeed_;
  ChasingDistance = searchRange_ + 2;
}

void EnemyBase::UpdateProperty() {
  const PropHolder* holder = propHolder.Get();
  auto read = [holder](PropType type, int atLevel, float fallback) {
    return holder ? holder->GetPropValueF(type, atLevel, fallback) : fallback;
  };
  const int hp = holder ? holder->GetPropValueInt(PropType::Hp, HpLevel(), 1) : 1;
  // The change in the maximum is added to the current health: 60 of 100 becomes 110 of 150. The
  // old maximum is needed for the difference, so it is replaced last.
  if (hp != MaxHp()) {
    // The health already lost stays lost.
    SetCurrentHp(CurrentHp() + hp - MaxHp());
    SetMaxHp(hp);
    if (IHudUI* bar = HudUI()) bar->UpdateHealth(false);
  }
  moveSpeed_ = read(PropType::MoveSpeed, CurrentLevel(), 1);
  // A spawned enemy searches 999 far unless it was told to keep its normal range, and
  // ChasingDistance then becomes 1001.
  searchRange_ = isSpawnEnemy_ && !isDefauleSearchRange_ ? 999 : read(PropType::SearchRange, CurrentLevel(), 0);
  ChasingDistance = searchRange_ + 2;
  attackRange_ = read(PropType::AttackRange, CurrentLevel(), 0);
  chaseSpeed_ = read(PropType::ChaseSpeed, CurrentLevel(), 0);
  if (chaseSpeed_ == 0) chaseSpeed_ = moveSpeed_;
  if (_searchStyle == SearchStyle::ScanArea && mScan) mScan->InitScanLine(searchRange_, searchAngle);
  EventManager::TriggerEvent<PropHolder*>(EventNames::EVENT_LEVELUP_CHECK, propHolder.Get());
}

void EnemyBase::InitSpawnEnemy(int spawnLevel, bool isDefauleSearchRange) {
  // The level and flags come before UpdateProperty, which depends on both. It also relies on the
  // holder InitProperty found, so Awake has to run first.
  level = spawnLevel;
  SetLevel();
  isSpawnEnemy_ = true;
  isDefauleSearchRange_ = isDefauleSearchRange;
  UpdateProperty();
}

void EnemyBase::TestUpdateProperty() {
  UpdateProperty();
  if (IHudUI* bar = HudUI()) bar->UpdateLevel();
}

bool EnemyBase::GetRandomNewWayPoint(engine::Vec3& point, uint32_t areaMask) const {
  engine::Random& random = world().random();
  // A uniform point of the unit disc, then a distance of 2 to 15.
  const float angle = random.Range(0.0f, 6.2831853f);
  // The square root spreads points evenly over the disc: a draw of 0.25 gives radius 0.5, and with
  // distance 10 the point lies 5 from startPos_. The product can therefore be below 2.
  const float radius = std::sqrt(random.Value());
  const float distance = random.Range(2.0f, 15.0f);
  const engine::Vec3 wanted =
      startPos_ + engine::Vec3(std::cos(angle) * radius * distance, 0, std::sin(angle) * radius * distance);
  engine::NavMeshHit hit;
  // point is written on success alone, so after false the caller's value is unchanged.
  if (!engine::NavMesh::SamplePosition(wanted, hit, 50, areaMask)) return false;
  point = hit.position;
  return true;
}

// --- firing ---------------------------------------------------------------------------

bool EnemyBase::CanFire() {
  if (isDead_ || !HaveTarget() || isControlled_) return false;
  if (!IEnemyContainer::AttackRangeCheck(transform().position(), targetPos, attackRange_)) return false;
  return ISearchTarget::CheckAimAngle(&transform(), TargetTrans(), 5);
}

bool EnemyBase::CanFireToTarget(TargetType) {
  NotImplemented("CanFireToTarget");
  return false;
}

void EnemyBase::AttackEvent(TargetType) { NotImplemented("AttackEvent"); }

void EnemyBase::Impulse(const engine::Vec3& hitForce) {
  if (!QuindleUtils::CanClick("Impulse", 0.2f)) return;
  if (impulseSource) impulseSource->GenerateImpulseWithVelocity(hitForce);
}

// --- damage and death -------------------------------------------------------------------

void EnemyBase::TakeDamage(const HitBoxData& incoming) {
  if (isInvincible_ || isAdEnemy_ || !isActive_) return;
  if (IsStaticKind() && incoming.damageType == DamageType::None) return;
  HitBoxData hit = incoming;
  if (PlayerContainer* pc = _playerContainer.Get(); pc && pc->IsAttackDisable) hit.dmg = 1;

  int hp = CurrentHp() - hit.dmg;
  // Health stops at 0: 30 less a hit of 45 gives -15 and is stored as 0.
  SetCurrentHp(hp < 0 ? 0 : hp);
  const bool crazy = CrazyMode();
  if (!crazy || isBoss_)
    if (IHudUI* bar = HudUI()) bar->UpdateHealth(true);
  if (crazy ? isCrazyStageBoss_ : isBoss_) IHpBarControl::Instance().UpdateBossHealth(this, true);
  // Stored before Dead, because the Dead state's entry takes the push from lastHit and not from a
  // parameter.
  lastHit = hit;
  if (GameData::Instance().CurrentGameType != GameType::Race) ShowFloatingDamage(hit.dmg);
  if (CurrentHp() <= 0) Dead(hit);
  else Hit(hit);
}

void EnemyBase::ShowFloatingDamage(int dmg) {
  if (FeedbackPlayer* fb = hitFeedback.Get()) fb->PlayFloatingText(std::to_string(dmg), transform().position(), {0, 1, 0}, 1, 1);
}

void EnemyBase::Hit(const HitBoxData& hit) {
  // A Dot hit has already lowered the health in TakeDamage; it just gets no flash, sound or punch.
  if (hit.damageType == DamageType::Dot) return;
  if (_hurtEffect) _hurtEffect->Hurt();
  if (FeedbackPlayer* fb = hitFeedback.Get()) {
    fb->transform().SetPosition(hit.hitPoint);
    if (hit.isSmallWeapon) fb->SetSoundVolumeRange(0.1f, 0.2f);
    else fb->SetSoundVolumeRange(0.8f, 1.0f);
    fb->PlayFeedbacks(hit.hitPoint);
  }
  if (engine::Transform* model = scaleModelTrans.Get()) {
    // A punch still running is stopped and the size restored first; otherwise a second hit at
    // scale 1.1 would take 1.1 as its base and the model would drift in size.
    engine::Tween::KillTarget(model);
    model->SetLocalScale(saveScale);
    engine::Tween::PunchScale(model, engine::Vec3(0.2f), 0.1f, 10, 1);
  }
}

void EnemyBase::Dead(const HitBoxData& hit) {
  // Checked here as well, since Dead is also reached without TakeDamage; CancelControl clears the
  // flag before its release for this reason.
  if (isInvincible_) return;
  // The shake is level and does not depend on the length of the direction: (3, 7, 4) becomes (0.6,
  // 0, 0.8). A direction with no level part gives zero instead of a division by zero.
  engine::Vec3 d(hit.direction.x, 0, hit.direction.z);
  const float len = glm::length(d);
  d = len > 0.00001f ? d / len : engine::Vec3(0);
  Impulse(d * hit.screenShake);
  // The enemy leaves the container before the Dead state runs, where a boss calls KillAll.
  if (EnemyContainer* c = _enemyContainer.Get()) c->RemoveEnemy(this);
  // The kill's hit effect outlives the enemy, whose tree goes with the Dead state's entry:
  // it leaves the tree first (where it stands, so nothing shows of it).
  const bool typedHit = hitFeedback && hit.damageType != DamageType::None;
  if (typedHit) hitFeedback->transform().SetParent(nullptr, true);
  StateMachine.TriggerEvent(kDied);
  if (!typedHit || !hitFeedback) return;
  PlayKillFeedback();
  if (hit.killSlowMotion) {
    QuindleUtils::TimeScale(0.2f);
    // Not bound to the enemy: it is gone at the end of this frame.
    engine::Tween::DelayedCall(0.5f, [] {
      GameManager* gm = GameManager::Instance();
      if (gm && gm->IsGamePause) return;
      QuindleUtils::ResetTimeScale();
    });
  }
}

void EnemyBase::PlayKillFeedback() {
  FeedbackPlayer* fb = hitFeedback.Get();
  // The effect no longer has a parent that would take it away, so it is given its own end.
  world().Destroy(&fb->object(), 2);
  fb->PlayFeedbacks(fb->transform().position(), HapticTypes::RigidImpact);
}

void EnemyBase::OnEnterDead(int /*prev*/) {
  isDead_ = true;
  SetHaveTarget(false);
  SetTargetTrans(nullptr);

  const engine::Vec3 pos = transform().position();
  // Read before DestroyRoot; an inactive enemy leaves no corpse, and EnemyDrop is told so through
  // objectActive.
  const bool objectActive = object().activeInHierarchy();
  if (objectActive) {
    // A direction of (0, 0, 1), hitBackDistance 2 and a multiplier of 10 give a push of (0, 0,
    // 20).
    const engine::Vec3 force = lastHit.direction * lastHit.hitBackDistance * GameConfig::Instance().enemyDeadForceMulti;
    engine::SceneObject* corpse = DeadRagdoll::CreateDeadEnemy(roleType, transform(), force);
    if (corpse && isBoss_) corpse->transform().SetLocalScale(saveScale);
  }

  EnemyDrop::Dying dying;
  dying.position = pos;
  dying.resLevel = ResLevel();
  dying.isBoss = isBoss_;
  dying.isCrazyStageBoss = isCrazyStageBoss_;
  dying.isCancelControl = isCancelControl_;
  dying.objectActive = objectActive;
  EnemyDrop::Throw(dying);

  DestroyRoot();

  if (isBoss_) {
    const bool crazy = CrazyMode();
    if (crazy ? isCrazyStageBoss_ : isBoss_) IHpBarControl::Instance().BossDisable(this);
    if (!crazy)
      if (EnemyContainer* current = EnemyContainer::Instance()) current->KillAll();
  }
}

void EnemyBase::DestroyRoot() {
  if (EnemyRoot* root = GetComponentInParent<EnemyRoot>(true)) {
    world().Destroy(&root->object());
    return;
  }
  // Every template carries the marker at its root; without one the enemy goes alone.
  engine::Log::Error("{} has no EnemyRoot above it", object().name());
  world().Destroy(&object());
}

// --- take-over ------------------------------------------------------------------------

void EnemyBase::PrepareControl(PlayerBase* /*player*/) {
  // Set before the hand-over starts, so a hit in between cannot kill an enemy that is being taken
  // over; Control or CancelControl lifts it.
  isInvincible_ = true;
  isControlled_ = true;
  StateMachine.TriggerEvent(kTakenOver);
  if (IHudUI* bar = HudUI()) bar->Hide(false);
}

void EnemyBase::Control() {
  isInvincible_ = false;
  engine::SceneObject* body = instancePlayerGo.Get();
  PlayerBase* player = body ? body->GetComponentInChildren<PlayerBase>(true) : nullptr;
  if (!player) {
    engine::Log::Error("{}: no player body to hand over", EnumName(roleType));
    return;
  }
  // The body's own creation step runs here, on its first activation.
  body->SetActive(true);
  // The creation step has run by now, and the flag is in place before StartControl.
  player->IsAdPlayer = isAdEnemy_;
  player->StartControl(this);
}

void EnemyBase::CancelControl() {
  // A release before the hand-over (no body could take over) still finds it guarded.
  isInvincible_ = false;
  object().SetActive(true);
  StateMachine.SwitchToState(static_cast<int>(EnemyState::CancelControl), false);
}

void EnemyBase::OnEnterControlled(int /*prev*/) {
  // A body that already exists is kept, so a second entry does not build another.
  if (instancePlayerGo) return;
  // Built inactive: the body must not take the camera, the stick or the player's place before
  // the hand-over.
  engine::World::InstantiateOptions options;
  const engine::Vec3 position = transform().position();
  const engine::Quat none = engine::math::Identity();
  // The options hold pointers to these locals, which must live until Instantiate returns.
  options.position = &position;
  options.rotation = &none;
  options.active = false;
  PlayerContainer* pc = _playerContainer ? _playerContainer.Get() : PlayerContainer::Instance();
  if (pc) options.parent = &pc->transform();
  instancePlayerGo = world().Instantiate(std::string(kPlayerBodyPrefix) + EnumName(roleType), options);
}

void EnemyBase::OnEnterCancelControl(int /*prev*/) {
  isCancelControl_ = true;
  HitBoxData push;
  push.direction = -transform().forward();
  // The corpse is pushed backwards: with a multiplier of 10 the push has a length between 5 and
  // 10. It goes into lastHit because OnEnterDead reads it there.
  push.hitBackDistance = world().random().Range(0.5f, 1.0f);
  lastHit = push;
  Dead(lastHit);
}

}  // namespace game
