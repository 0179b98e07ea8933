/*
 * Tracks the enemies of one level part from registration to clear and answers target searches over
 * them. AddEnemy fills the alive and target lists, Active makes this container the current one and
 * invokes the wake callbacks, and RemoveEnemy counts kills and starts QuotaReaction once the quota
 * is met. That reaction leads to the part's LevelClear, either directly or through ClearAllEnemy
 * and StageFinish, whose sequence runs on real time while the game is slowed. The lists hold
 * handles that can go empty, so code walking them tests each entry. One-way flags keep the quota
 * reaction and the stage finish from starting twice.
 */
#include "game/enemies/EnemyContainer.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/base/HostageBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/IEnemySpawn.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/IStageManager.h"

#include <algorithm>
#include <cmath>

namespace game {

// The constant is there for its initialiser, which registers the type under this string during
// static initialisation.
static const bool kEnemyContainerReg = engine::RegisterComponent<EnemyContainer>("EnemyContainer");

void EnemyContainer::Fields(engine::FieldList<EnemyContainer>& f) {
  // Awake may replace needKillEnemyCount by part type, so a configured quota holds only where
  // neither override applies.
  f.Field("needKillEnemyCount", &EnemyContainer::needKillEnemyCount).Field("SupportCoolDown", &EnemyContainer::SupportCoolDown);
}

namespace {

// Starting bound of the nearest searches that use it: an enemy this far away or farther is not
// chosen, however large the range.
constexpr float kNoDistance = 9999;

// Height is ignored: offsets of 3 in x and 4 in z give 5 whatever the y.
float FlatDistance(const engine::Vec3& a, const engine::Vec3& b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

// Degrees between two directions; 0 when either has no length.
float Angle(const engine::Vec3& from, const engine::Vec3& to) {
  const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0;
  // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
  // NaN.
  const float c = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * 57.29578f;
}

template <class List>
bool Contains(const List& list, const EnemyBase* enemy) {
  for (const auto& e : list)
    if (e.Get() == enemy) return true;
  return false;
}

// Keeps the order of the remaining entries, which decides ties in the queries. A null enemy
// matches the entries of destroyed ones.
template <class List>
void Erase(List& list, const EnemyBase* enemy) {
  list.erase(std::remove_if(list.begin(), list.end(), [enemy](const auto& e) { return e.Get() == enemy; }), list.end());
}

template <class List>
void EraseDestroyed(List& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return !e; }), list.end());
}

}  // namespace

// The cast gives nullptr when nothing is registered or when the registered container is of another
// type.
EnemyContainer* EnemyContainer::Instance() { return dynamic_cast<EnemyContainer*>(IEnemyContainer::Instance()); }

bool EnemyContainer::IsTargetable(const EnemyBase& e) {
  return e.IsActive() && !e.IsControlled() && !e.IsInvincible() && !e.IsAdEnemy();
}

void EnemyContainer::Awake() {
  obstacleLayerMask = engine::Layers::Bit(GameConstant::LayerMask_Wall());
  _enemySpawn = GetComponentInChildren<IEnemySpawn>(true);
  levelPart = GetComponentInParent<ILevelPart>(true);
  if (ILevelPart* part = levelPart.Get()) {
    // Survive parts are tested first, so they get 99999 even in Race mode, while a Race battle
    // part needs a single kill.
    if (part->partType() == PartType::SurvivePart) needKillEnemyCount = kSurviveKillCount;
    else if (GameData::Instance().CurrentGameType == GameType::Race && part->partType() == PartType::BattlePart)
      needKillEnemyCount = kRaceBattleKillCount;
  }
  isGameScene = world().scenes().activeSceneName() == "GameSceneReal";
}

void EnemyContainer::OnDestroy() {
  // The stage finish owes time scale 1 even when its part is gone before it comes.
  if (finishResetPending_) {
    // The rest of one real second: a finish begun at 10.0 with the container destroyed at 10.3
    // leaves 0.7, and an overdue one gives 0. The callback captures nothing, so it can run after
    // this object is gone.
    const double left = std::max(0.0, finishStartedAt_ + 1.0 - world().time().realtimeSinceStartup());
    engine::Tween::DelayedCall(static_cast<float>(left), [] { QuindleUtils::ResetTimeScale(); });
    finishResetPending_ = false;
  }
}

// --- registry ---------------------------------------------------------------------------

void EnemyContainer::AddEnemy(EnemyBase* enemy) {
  if (!enemy) return;
  // Register an enemy once, as duplicates are not filtered here. CanBeTarget is asked at this
  // moment only; a later change of its answer does not move the enemy between the lists.
  aliveEnemyList.emplace_back(enemy);
  if (enemy->CanBeTarget()) {
    targetEnemyList.emplace_back(enemy);
    // The mark mirrors membership of the target list, so whatever changes one must change the
    // other; InTargetEnemyList reads only the mark.
    enemy->containerMarks.targetList = this;
  }
  if (enemy->IsBossKind() || enemy->IsBoss()) {
    mBossEnemy = enemy;
    if (ILevelPart* part = levelPart.Get()) part->SetIsBossPart(true);
  }
}

void EnemyContainer::DropDestroyed() {
  EraseDestroyed(aliveEnemyList);
  EraseDestroyed(targetEnemyList);
}

void EnemyContainer::ForgetEnemy(EnemyBase* enemy) {
  if (!enemy) return;
  Erase(aliveEnemyList, enemy);
  Erase(targetEnemyList, enemy);
  // Marks naming another container as the target list's owner are left alone.
  if (enemy->containerMarks.targetList == this) enemy->containerMarks = {};
  // The subscription has to go as well, or Active would still call OnActive on the forgotten
  // enemy.
  OnContainerActive -= Callback<>(enemy, &EnemyBase::OnActive);
}

void EnemyContainer::RemoveEnemy(IEnemy* enemy) { RemoveEnemy(dynamic_cast<EnemyBase*>(enemy)); }

void EnemyContainer::RemoveEnemy(EnemyBase* enemy) {
  DropDestroyed();
  // Being in the target list is what makes a kill count, so this test must precede the erasing
  // below. A repeated removal no longer finds the enemy and adds nothing.
  if (enemy && !enemy->IsStaticKind() && Contains(targetEnemyList, enemy)) ++killEnemyCount_;
  // Listeners read the counts; a second notice of one death changes nothing for them.
  EventManager::TriggerEvent<EnemyBase*>(EventNames::EVENT_KILL_ENEMY, enemy);
  // Erased only after the event, so listeners still find the enemy in the lists while they handle
  // it.
  Erase(aliveEnemyList, enemy);
  Erase(targetEnemyList, enemy);
  if (enemy && enemy->containerMarks.targetList == this) enemy->containerMarks = {};
  // Checked last, when the dead enemy is already out of the lists. With a quota of 50 the fiftieth
  // counted kill starts the reaction, and later removals are stopped by the flag.
  if (killEnemyCount_ >= needKillEnemyCount && !isClear_ && !quotaReactionStarted_) QuotaReaction();
}

void EnemyContainer::QuotaReaction() {
  // Set before the clear: a removal caused by it would find the quota still met and start a second
  // reaction.
  quotaReactionStarted_ = true;
  const IStageControl& stage = IStageControl::Instance();
  // The config is checked before the stage number is used. A finish-once stage ends here with the
  // full finish sequence; in other stages only this part is told to clear.
  if (stage.HasCurrentStageConfig() && stage.IsStageFinishOnce(stage.CurrentStageNo())) {
    ClearAllEnemy();
    StageFinish();
    return;
  }
  if (ILevelPart* part = levelPart.Get()) part->LevelClear();
}

void EnemyContainer::Active() {
  isActive_ = true;
  // Registered before the callbacks run, so an enemy asking for the current container while it
  // wakes gets this one.
  SeamSlot<IEnemyContainer>::Register(this);
  OnContainerActive.Invoke();
  // A second activation would otherwise leave two help-face loops running side by side.
  StopSequence(helpFaces_);
  helpFaces_ = StartSequence(RefreshHostageSlime());
}

void EnemyContainer::Disable() {
  if (isClear_) return;
  // Must come before isClear_ is set, because ClearAllEnemy returns at once when it is.
  ClearAllEnemy();
  isActive_ = false;
  isClear_ = true;
}

void EnemyContainer::ClearAllEnemy() {
  // A death that leads back here during the loop returns at once; the outer loop deals with the
  // remaining enemies.
  if (isClear_ || clearing_) return;
  clearing_ = true;
  if (IEnemySpawn* spawn = _enemySpawn.Get()) spawn->ClearAllWaves();
  DropDestroyed();
  // The deaths change the lists: walk a copy, and skip whoever went meanwhile.
  const std::vector<engine::Ref<EnemyBase>> remaining = aliveEnemyList;
  for (const auto& ref : remaining) {
    EnemyBase* enemy = ref.Get();
    if (!enemy || enemy->IsControlled() || enemy->IsDead()) continue;
    // A guard against hits (a boss in mid-leap) is no guard against the clear: one left
    // standing in a cleared part could never be swallowed or finished.
    enemy->SetIsInvincible(false);
    enemy->Dead(HitBoxData{});
  }
  clearing_ = false;
}

void EnemyContainer::KillAll() {
  ClearAllEnemy();
  // StageFinish has its own guard, so it is still reached when the clear above returned early.
  StageFinish();
}

void EnemyContainer::StageFinish() {
  // A boss that falls inside a clearing asks again; one finish per part.
  if (stageFinishStarted_) return;
  stageFinishStarted_ = true;
  if (ILevelPart* part = levelPart.Get()) part->SetIsFinshDoorOpen(false);
  QuindleUtils::TimeScale(0.2f);
  finishResetPending_ = true;
  // Flag and start time are stored before the sequence starts, because OnDestroy needs both if the
  // sequence is cut short.
  finishStartedAt_ = world().time().realtimeSinceStartup();
  if (isActiveAndEnabled()) StartSequence(StageFinishSequence());
}

engine::Co EnemyContainer::StageFinishSequence() {
  // The waits use real time because the scale is 0.2: half a second of scaled time would last 2.5
  // real seconds. The part clears at 0.5 s and the scale returns at 1 s; a win follows directly in
  // CrazyStage and at 3 s in the other modes that reach it.
  co_await engine::Wait::RealSeconds(0.5);
  // Resolved again after the wait, since the part may have gone in the meantime.
  if (ILevelPart* part = levelPart.Get()) part->LevelClear();
  co_await engine::Wait::RealSeconds(0.5);
  QuindleUtils::ResetTimeScale();
  finishResetPending_ = false;
  const GameType mode = GameData::Instance().CurrentGameType;
  if (mode == GameType::MainStage) {
    IStageManager::Instance().HideAllWall();
    co_return;
  }
  if (mode != GameType::CrazyStage) co_await engine::Wait::RealSeconds(2);
  // A run lost meanwhile stays lost.
  const GameState state = GameManager::mGameState();
  if (state == GameState::Prepare || state == GameState::Playing)
    if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Success);
}

void EnemyContainer::ClearCurrentLevelPart() {
  // Only RemoveEnemy compares the count with the quota, so the raised count takes effect at the
  // next removal.
  killEnemyCount_ = needKillEnemyCount;
  ClearAllEnemy();
}

IEnemy* EnemyContainer::AddRebornEnemy(const engine::SceneObject& enemyTemplate, const engine::Vec3& position) {
  engine::World::InstantiateOptions options;
  options.parent = &transform();
  const engine::Quat none = engine::math::Identity();
  // The options take addresses, so the position and the local rotation must both live until
  // Instantiate returns.
  options.position = &position;
  options.rotation = &none;
  engine::SceneObject* go = world().Instantiate(enemyTemplate, options);
  EnemyBase* enemy = go ? go->GetComponentInChildren<EnemyBase>(true) : nullptr;
  // Covers both a failed instantiation and a template without an EnemyBase.
  if (!enemy) {
    engine::Log::Error("AddRebornEnemy: {} holds no enemy", enemyTemplate.name());
    return nullptr;
  }
  enemy->InitSpawnEnemy(1, false);
  enemy->SpawnEnemyActive();
  return enemy;
}

// --- support enemies -------------------------------------------------------------------

void EnemyContainer::Update() {
  if (!isGameScene || !isActive_) return;
  if (const ILevelPart* part = levelPart.Get(); part && part->IsRestPart()) return;
  // The timer also runs while ordinary enemies live, though not in rest parts. After a 10 s fight
  // it is far past the default 1.5, so support can come in the very frame that leaves only bosses.
  tempCoolDown += world().time().deltaTime();
  DropDestroyed();
  // OnlyBossesLeft is true for an empty list; without this return a part with nobody left would
  // receive support.
  if (aliveEnemyList.empty()) return;
  if (const PlayerContainer* players = PlayerContainer::Instance(); players && players->SlavePlayer) return;
  if (tempCoolDown < SupportCoolDown || !OnlyBossesLeft()) return;
  const std::vector<engine::PrefabRef>* support = IStageControl::Instance().CurrentSupportEnemys();
  if (support && !support->empty())
    if (IEnemySpawn* spawn = _enemySpawn.Get()) spawn->SpawnSupportEnemy(QuindleUtils::RandomList(*support));
  engine::Log::Info("SpawnSupportEnemy");
  // Restarted even if there was nothing to spawn, so the next attempt waits a full cooldown.
  tempCoolDown = 0;
}

bool EnemyContainer::OnlyBossesLeft() const {
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  for (const auto& ref : aliveEnemyList) {
    const EnemyBase* e = ref.Get();
    // One targetable non-boss of an unlocked role is enough to hold support back; those of locked
    // roles are not.
    if (e && !e->IsBoss() && !e->IsBossKind() && e->CanBeTarget() && roles.IsUnlock(e->roleType)) return false;
  }
  return true;
}

// --- captive slimes ---------------------------------------------------------------------

void EnemyContainer::AddHostageSlime(HostageBase* hostage) {
  if (hostage) unsavedHostageSlimeList.emplace_back(hostage);
}

void EnemyContainer::RemoveHostageSlime(HostageBase* hostage) {
  // Sweeps out destroyed captives on the way; a null argument removes just those.
  unsavedHostageSlimeList.erase(std::remove_if(unsavedHostageSlimeList.begin(), unsavedHostageSlimeList.end(),
                                               [hostage](const auto& h) { return !h || h.Get() == hostage; }),
                                unsavedHostageSlimeList.end());
}

engine::Co EnemyContainer::RefreshHostageSlime() {
  for (;;) {
    // A captive that already follows is left as it is; for others the face of the previous round
    // goes before a new one is drawn.
    if (HostageBase* last = lastHostage.Get(); last && !last->IsFollow) last->HideFace();
    EraseDestroyed(unsavedHostageSlimeList);
    // Ends the loop before a draw from an empty list. Active is what starts it again.
    if (unsavedHostageSlimeList.empty()) co_return;
    lastHostage = QuindleUtils::RandomList(unsavedHostageSlimeList);
    if (HostageBase* h = lastHostage.Get()) h->ShowHelpFace();
    co_await engine::Wait::RealSeconds(3);
  }
}

// --- queries ----------------------------------------------------------------------------

IEnemy* EnemyContainer::GetNearestTarget(const engine::Vec3& targetPos, float range, const IEnemy* excludeEnemy) {
  EnemyBase* best = nullptr;
  float bestDistance = kNoDistance;
  const engine::Vec3 origin(targetPos.x, 0.5f, targetPos.z);
  for (const auto& ref : targetEnemyList) {
    EnemyBase* e = ref.Get();
    if (!e || !IsTargetable(*e) || static_cast<const IEnemy*>(e) == excludeEnemy) continue;
    const engine::Vec3 p = e->transform().position();
    const float d = FlatDistance(targetPos, p);
    // The cheap distance tests come before the ray, so only an enemy that would beat the best so
    // far costs a raycast.
    if (d >= bestDistance || d > range) continue;
    // At zero distance there is no direction to normalise, and the division would fail, so the
    // enemy is accepted without a ray.
    if (d > 0) {
      const engine::Vec3 dir = engine::Vec3(p.x - targetPos.x, 0, p.z - targetPos.z) / d;
      if (engine::Physics::RaycastNonAlloc(origin, dir, hits.data(), kRayHits, d, obstacleLayerMask) > 0) continue;
    }
    best = e;
    bestDistance = d;
  }
  return best;
}

engine::Transform* EnemyContainer::GetNearestTargetWithAngle(const engine::Transform& myTrans, float range,
                                                             float maxAngle) {
  const engine::Vec3 p = myTrans.position();
  const engine::Vec3 f = myTrans.forward();
  _inRangeEnemyList.clear();
  EnemyBase* best = nullptr;
  float bestDistance = kNoDistance;
  // For a maxAngle of 60 this is 18: an enemy at -10 degrees is on the wrong side but stays
  // available as a fallback.
  const float fallbackAngle = 0.3f * std::abs(maxAngle);
  for (const auto& ref : targetEnemyList) {
    EnemyBase* e = ref.Get();
    if (!e || !IsTargetable(*e)) continue;
    const engine::Vec3 o = e->transform().position() - p;
    const float d = glm::length(o);
    if (d >= bestDistance || d > range) continue;
    float a = Angle(f, o);
    // Angle gives no side, so the sign comes from the y of the cross product: facing +z, an enemy
    // towards +x is positive and one towards -x negative.
    if (f.z * o.x - f.x * o.z < 0) a = -a;
    if (std::abs(a) <= fallbackAngle) _inRangeEnemyList.push_back(e);
    const bool onSide = maxAngle > 0 ? (a > 0 && a <= maxAngle) : maxAngle < 0 ? (a >= maxAngle && a <= 0) : true;
    if (onSide) {
      best = e;
      bestDistance = d;
    }
  }
  if (!best) {
    float nearest = kNoDistance;
    // With no best found, bestDistance never shrank above, so the list holds every targetable
    // enemy of the narrow cone that is in range.
    for (EnemyBase* e : _inRangeEnemyList) {
      const float d = glm::length(e->transform().position() - p);
      if (d < nearest && d <= range) {
        nearest = d;
        best = e;
      }
    }
  }
  // These are raw pointers, cleared so that none outlives the call.
  _inRangeEnemyList.clear();
  return best ? &best->transform() : nullptr;
}

IEnemy* EnemyContainer::GetNearestTargetWithRace(const engine::Transform& myTrans, float range) {
  const engine::Vec3 p = myTrans.position();
  EnemyBase* best = nullptr;
  float bestOffset = 0;
  for (const auto& ref : targetEnemyList) {
    EnemyBase* e = ref.Get();
    if (!e || !IsTargetable(*e)) continue;
    const engine::Vec3 q = e->transform().position();
    // Ahead means along world z, not the transform's forward. From the origin, an enemy at x 1, z
    // 30 beats one at x 4, z 12 if both are in range, because only the sideways offset is
    // compared.
    if (glm::length(q - p) > range || q.z <= p.z + 10) continue;
    const float offset = std::abs(q.x - p.x);
    if (!best || offset < bestOffset) {
      best = e;
      bestOffset = offset;
    }
  }
  return best;
}

const std::vector<EnemyContainer::SwallowTarget>& EnemyContainer::GetAllTargetInRange(const engine::Transform& myTrans,
                                                                                      float range, float /*maxAngle*/) {
  _allInRangeTarget.clear();
  const engine::Vec3 p = myTrans.position();
  const engine::Vec3 f = myTrans.forward();
  const bool race = GameData::Instance().CurrentGameType == GameType::Race;
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  const float rangeSqr = range * range;
  // Walks the alive list, so enemies that cannot be weapon targets may still be candidates.
  for (const auto& ref : aliveEnemyList) {
    EnemyBase* e = ref.Get();
    if (!e || !e->IsActive() || e->IsControlled() || e->IsInvincible() || e->IsBoss() || e->IsBossKind()) continue;
    if (!race && !roles.IsRoleUnlock(e->roleType)) continue;
    const engine::Vec3 o = e->transform().position() - p;
    // Squared distances serve both the range test and the sort, which saves a square root per
    // enemy.
    const float sqr = glm::dot(o, o);
    if (sqr > rangeSqr) continue;
    _allInRangeTarget.push_back(SwallowTarget{e, sqr, Angle(f, o)});
  }
  // Nearest first, equal distances in registration order. An insertion sort is stable and,
  // unlike std::stable_sort, needs no buffer; the candidates within a swallow's reach are few.
  for (size_t i = 1; i < _allInRangeTarget.size(); ++i) {
    SwallowTarget t = _allInRangeTarget[i];
    size_t j = i;
    // Larger entries shift right until the slot for t is free: squares 9, 4, 1 become 4, 9, 1 and
    // then 1, 4, 9.
    for (; j > 0 && t.RangeSqr < _allInRangeTarget[j - 1].RangeSqr; --j) _allInRangeTarget[j] = _allInRangeTarget[j - 1];
    _allInRangeTarget[j] = t;
  }
  return _allInRangeTarget;
}

void EnemyContainer::RefreshTargetEnemy(const engine::Transform& playerTrans, float range) {
  enemyTargetsInRange.clear();
  // A new serial outdates all earlier marks at once, with no walk over the previous list. An enemy
  // marked at 4 and not marked again at 5 no longer counts as in range.
  ++inRangeSerial_;
  const engine::Vec3 p = playerTrans.position();
  for (const auto& ref : aliveEnemyList) {
    EnemyBase* e = ref.Get();
    if (!e || !e->IsActive()) continue;
    if (glm::length(e->transform().position() - p) <= range) {
      enemyTargetsInRange.push_back(ref);
      e->containerMarks.inRange = this;
      e->containerMarks.inRangeSerial = inRangeSerial_;
    }
  }
}

bool EnemyContainer::InTargetEnemyList(const EnemyBase& enemy) const { return enemy.containerMarks.targetList == this; }

bool EnemyContainer::InEnemyTargetsInRange(const EnemyBase& enemy) const {
  // The serial alone is not enough, because each container counts its own refreshes.
  return enemy.containerMarks.inRange == this && enemy.containerMarks.inRangeSerial == inRangeSerial_;
}

EnemyBase* EnemyContainer::GetNearestEnemy(const engine::Vec3& targetPos, float range) {
  EnemyBase* best = nullptr;
  float bestDistance = kNoDistance;
  for (const auto& ref : aliveEnemyList) {
    EnemyBase* e = ref.Get();
    // Looser than IsTargetable: controlled and invincible enemies are accepted.
    if (!e || !e->IsActive() || e->IsBoss() || e->IsBossKind()) continue;
    const float d = glm::length(e->transform().position() - targetPos);
    if (d < bestDistance && d <= range) {
      best = e;
      bestDistance = d;
    }
  }
  return best;
}

engine::Transform* EnemyContainer::GetActiveBoss() const {
  EnemyBase* boss = mBossEnemy.Get();
  return boss && boss->IsActive() ? &boss->transform() : nullptr;
}

bool EnemyContainer::IsEnemyInRange(const EnemyBase& enemy, const engine::Vec3& targetPos, float range) {
  return glm::length(enemy.transform().position() - targetPos) <= range;
}

bool EnemyContainer::AttackRangeCheck(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec2& rangeMinMax) {
  const float d = glm::length(a - b);
  return d >= rangeMinMax.x && d <= rangeMinMax.y;
}

bool EnemyContainer::AttackRangeCheck(const engine::Transform& a, const engine::Transform& b, float range) {
  // The qualified name selects the interface's position overload, which takes a single range.
  return IEnemyContainer::AttackRangeCheck(a.position(), b.position(), range);
}

bool EnemyContainer::AttackRangeCheck(const engine::Transform& a, const engine::Transform& b,
                                      const engine::Vec2& rangeMinMax) {
  return AttackRangeCheck(a.position(), b.position(), rangeMinMax);
}

}  // namespace game
