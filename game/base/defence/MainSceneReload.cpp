/*
 * Runs the robot on two sequences: Tick counts the used seconds of the working period and stores
 * them, while Move alternates between feeding a tower and refilling at the depot. InitTime reads
 * the stored count and, if time is left, calls Active and starts Tick; when the count reaches
 * i_KeepTime, InActive ends the work and ToStartPoint brings the robot home. IsActive keeps Active
 * and InActive from running twice in a row. Walking only sets destinations; the ammo count changes
 * through SetAmmoCount.
 */
#include "game/base/defence/MainSceneReload.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/base/defence/IDefenceTower.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/ui/hud/world/HudUIAmmo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace game {

static const bool kMainSceneReloadReg = engine::RegisterComponent<MainSceneReload>("MainSceneReload");

void MainSceneReload::Fields(engine::FieldList<MainSceneReload>& f) {
  f.Field("NavMesh", &MainSceneReload::NavMesh)
      .Field("rig", &MainSceneReload::rig)
      .Field("hudUIAmmo", &MainSceneReload::hudUIAmmo)
      .Field("tran_AmmoDepot", &MainSceneReload::tran_AmmoDepot)
      .Field("tran_StartPoint", &MainSceneReload::tran_StartPoint)
      .Field("i_WorkTime", &MainSceneReload::i_WorkTime)
      .Field("go_ads", &MainSceneReload::go_ads)
      .Field("go_wait", &MainSceneReload::go_wait)
      .Field("go_time", &MainSceneReload::go_time)
      .Field("tx_time", &MainSceneReload::tx_time)
      .Field("sCollider", &MainSceneReload::sCollider)
      .Field("sCollider2", &MainSceneReload::sCollider2)
      .Field("i_MaxAmmoCount", &MainSceneReload::i_MaxAmmoCount);
}

void MainSceneReload::Awake() {
  RegisterMessage("AdsTime", [this](const engine::MessageArg&) { AdsTime(); });
}

void MainSceneReload::OnEnable() {
  transform().SetLocalPosition(engine::Vec3(0));
  SetAmmoCount(0);
  // Cleared so that Active, reached through InitTime, does its full start instead of returning
  // early. Before the first Init the timer is left alone.
  IsActive = false;
  if (b_Init) InitTime();
}

void MainSceneReload::Init() {
  if (b_Init) return;
  InitTime();
  b_Init = true;
}

void MainSceneReload::InitTime() {
  i_KeepTime = i_WorkTime;
  // With nothing stored the default equals the full period, so the check below returns and the
  // robot stays at rest.
  _keepTime = engine::Prefs::GetInt(kReloadTime, i_KeepTime);
  if (_keepTime >= i_KeepTime) return;
  Active();
  // AdsTime can come while the robot is working; the running tick then just goes on from the reset
  // count, as a second one would count double.
  if (!tick_.IsRunning()) tick_ = StartSequence(Tick());
}

void MainSceneReload::AdsTime() {
  engine::Prefs::SetInt(kReloadTime, 0);
  InitTime();
}

engine::Co MainSceneReload::Tick() {
  for (;;) {
    // Counts before waiting, so a fresh period of 1200 first shows 1199 seconds left, "19:59".
    InvokeTime();
    co_await engine::Wait::Seconds(1);
  }
}

void MainSceneReload::InvokeTime() {
  ++_keepTime;
  if (engine::Text* t = tx_time.Get()) t->text = GetTimeText(i_KeepTime - _keepTime);
  engine::Prefs::SetInt(kReloadTime, _keepTime);
  if (_keepTime >= i_KeepTime) {
    InActive();
    // InActive returns early if the robot already rests, so the tick is ended here as well.
    StopSequence(tick_);
  }
}

// Negative input counts as 0 and gives "00:00". From a day on, minutes and seconds are left out:
// 93784 seconds is 26 hours, so 1 day and 26 % 24 = 2 hours, "1:2".
std::string MainSceneReload::GetTimeText(double seconds) {
  const int64_t s = seconds > 0 ? static_cast<int64_t>(std::floor(seconds)) : 0;
  const int64_t days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60, secs = s % 60;
  char buf[48];
  if (days >= 1) std::snprintf(buf, sizeof buf, "%lld:%lld", static_cast<long long>(days), static_cast<long long>(hours));
  else if (s < 3600) std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(minutes), static_cast<long long>(secs));
  else
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(hours), static_cast<long long>(minutes),
                  static_cast<long long>(secs));
  return buf;
}

void MainSceneReload::SetAmmoCount(int v) {
  // Stored as given, without a clamp to the capacity.
  _ammoCount = v;
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->UpdateAmmo(_ammoCount, i_MaxAmmoCount);
}

engine::Transform* MainSceneReload::Body() { return &transform(); }

void MainSceneReload::SetSpheres(float height) {
  for (engine::SphereCollider* s : {sCollider.Get(), sCollider2.Get()})
    if (s) s->SetCenter(engine::Vec3(0, height, 0));
}

void MainSceneReload::Active() {
  if (IsActive) return;
  IsActive = true;
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->Show();
  // The walk home must end first, or it would keep setting its own destination against the one
  // Move sets.
  StopSequence(toStart_);
  SetSpheres(kSphereLift);
  for (engine::SceneObject* mark : {go_ads.Get(), go_wait.Get()})
    if (mark) mark->SetActive(false);
  if (engine::SceneObject* t = go_time.Get()) t->SetActive(true);
  if (object().activeInHierarchy()) StartSequence(Move());
}

void MainSceneReload::InActive() {
  if (!IsActive) return;
  IsActive = false;
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->Hide(false);
  // Has to come before ToStartPoint is started below, which it would otherwise stop too.
  StopAllSequences();
  SetSpheres(0);
  for (engine::SceneObject* mark : {go_ads.Get(), go_wait.Get()})
    if (mark) mark->SetActive(true);
  if (engine::SceneObject* t = go_time.Get()) t->SetActive(false);
  toStart_ = StartSequence(ToStartPoint());
}

void MainSceneReload::GoTo(engine::Transform* point) {
  engine::NavMeshAgent* agent = NavMesh.Get();
  if (!agent || !point) return;
  agent->SetIsStopped(false);
  // Off the mesh the request is skipped; the callers' loops repeat it every second, so the walk
  // begins once the agent is on it.
  if (agent->isOnNavMesh()) agent->SetDestination(point->position());
}

IDefenceTower* MainSceneReload::NextTower() const {
  const float r = i_MaxAmmoCount > 0 ? static_cast<float>(_ammoCount) / static_cast<float>(i_MaxAmmoCount) : 0.0f;
  MainEnemyContainer* defence = MainEnemyContainer::Instance();
  // The comparison is strict: of 10 rounds, 6 still sends the robot to the depot and 7 lets it
  // feed. A capacity of 0 counts as an empty load.
  if (!(r > kGoToTower) || !defence) return nullptr;
  IDefenceTower* choice = nullptr;
  // Starting at 1 with a strict comparison leaves out full towers.
  float lowest = 1;
  for (const auto& ref : defence->torwes) {
    IDefenceTower* t = ref.Get();
    if (!t || !t->Unlocked()) continue;
    if (t->AmmoSurplus() < lowest) {
      lowest = t->AmmoSurplus();
      choice = t;
    }
  }
  return choice && lowest <= kTowerNeedsAmmo ? choice : nullptr;
}

engine::Co MainSceneReload::Move() {
  // The body stays kinematic: the agent alone moves it.
  if (engine::NavMeshAgent* agent = NavMesh.Get()) agent->SetEnabled(true);
  while (IsActive) {
    if (IDefenceTower* tower = NextTower()) co_await AddAmmoToTower(engine::Ref<IDefenceTower>(tower));
    else co_await AddAmmoToSelf();
    // Keeps the loop yielding: with a full load and no tower in need, AddAmmoToSelf returns
    // without waiting, and the loop would spin forever in one frame.
    co_await engine::Wait::Seconds(1);
  }
}

engine::Co MainSceneReload::AddAmmoToTower(engine::Ref<IDefenceTower> tower) {
  // The reference is checked again after each wait, since the tower may be gone by then. Feeding
  // runs to 0.95 although towers are picked at 0.9 or below, so a tower just fed is not picked
  // again at once.
  while (tower && tower->AmmoSurplus() < kTowerFed && _ammoCount >= 1) {
    GoTo(tower->FeedPoint());
    co_await engine::Wait::Seconds(1);
  }
}

engine::Co MainSceneReload::AddAmmoToSelf() {
  GoTo(tran_AmmoDepot.Get());
  // Loads to full capacity, not just past the share NextTower asks for. A full robot is still sent
  // to the depot by the call above and idles there.
  while (_ammoCount < i_MaxAmmoCount) {
    GoTo(tran_AmmoDepot.Get());
    co_await engine::Wait::Seconds(1);
  }
}

engine::Co MainSceneReload::ToStartPoint() {
  engine::Transform* park = tran_StartPoint.Get();
  engine::NavMeshAgent* agent = NavMesh.Get();
  while (park && glm::length(transform().position() - park->position()) > kParkedWithin) {
    if (agent) agent->stoppingDistance = kParkStopping;
    GoTo(park);
    co_await engine::Wait::Seconds(1);
    // Both are fetched anew, as either may have been destroyed during the wait.
    park = tran_StartPoint.Get();
    agent = NavMesh.Get();
  }
  if (agent) {
    agent->stoppingDistance = kWorkStopping;
    agent->SetIsStopped(true);
  }
  // Snaps away the up to 0.5 metres left over. Without a parking point the loop is skipped and the
  // robot jumps straight here.
  transform().SetLocalPosition(engine::Vec3(0));
  transform().SetLocalRotation(engine::math::Euler(0, 180, 0));
}

}  // namespace game
