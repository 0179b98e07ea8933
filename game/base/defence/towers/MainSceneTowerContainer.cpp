/*
 * Runs one tower: its unlock state, level, capacity, turret model and rounds. UpdateLevel reads
 * progress and prefs and picks the turret; it has to run before SetAmmo, which ignores the stored
 * count while the tower is locked. SetAmmoCount then carries a change to prefs, label, turret and
 * fill ratio. Trigger messages start and stop two feeding sequences, one drawing on the hero's
 * ammo and one on the reload robot's, and both share i_flyCount so that boxes in the air are held
 * against the capacity.
 */
#include "game/base/defence/towers/MainSceneTowerContainer.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/base/defence/FlyAmmoBox.h"
#include "game/base/defence/IReloadRobot.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/towers/MainSceneTower.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameDataLinks.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/tables/MainEnemyUpgradeTemplate.h"
#include "game/ui/screens/ScreenUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace game {

static const bool kMainSceneTowerContainerReg = engine::RegisterComponent<MainSceneTowerContainer>("MainSceneTowerContainer");

namespace {

int Capacity(const MainEnemyUpgradeTemplate& row, GradesType type) {
  switch (type) {
    case GradesType::TowerA: return row.TowerAMax;
    case GradesType::TowerB: return row.TowerBMax;
    case GradesType::TowerC: return row.TowerCMax;
    case GradesType::TowerD: return row.TowerDMax;
    case GradesType::Bullet: return row.BulletMax;
  }
  // A value outside the enum has no capacity, so such a tower accepts no ammo.
  return 0;
}

// Toward zero, held to the int range.
int Truncate(float v) {
  // Written as a negation so that NaN also ends here: converting NaN or an out-of-range float to
  // int is undefined. The bound is the largest float below 2^31.
  if (!(v > -2147483520.f)) return INT32_MIN;
  if (!(v < 2147483520.f)) return INT32_MAX;
  return static_cast<int>(v);
}

}  // namespace

void MainSceneTowerContainer::UpgradeData::Fields(engine::FieldList<UpgradeData>& f) {
  f.Field("mainSceneTower", &UpgradeData::mainSceneTower).Field("mat", &UpgradeData::mat);
}

void MainSceneTowerContainer::Fields(engine::FieldList<MainSceneTowerContainer>& f) {
  f.Field("en_GradesType", &MainSceneTowerContainer::en_GradesType)
      .Field("upgradeDatas", &MainSceneTowerContainer::upgradeDatas)
      .Field("tran_AddAmmoTrigger", &MainSceneTowerContainer::tran_AddAmmoTrigger)
      .Field("go_lock", &MainSceneTowerContainer::go_lock)
      .Field("go_unlock", &MainSceneTowerContainer::go_unlock)
      .Field("tx_unlockTips", &MainSceneTowerContainer::tx_unlockTips)
      .Field("go_Tips", &MainSceneTowerContainer::go_Tips)
      .Field("tx_count", &MainSceneTowerContainer::tx_count)
      .Field("go_inactivated", &MainSceneTowerContainer::go_inactivated)
      .Field("go_activated", &MainSceneTowerContainer::go_activated)
      .Field("ammoBoxModel", &MainSceneTowerContainer::ammoBoxModel)
      .Field("i_OneAmmoAdd", &MainSceneTowerContainer::i_OneAmmoAdd)
      .Field("f_AmmoInterval", &MainSceneTowerContainer::f_AmmoInterval);
}

// Built from the type alone, so towers of one type share a stored count, and renaming an entry in
// the enum's name table would leave the saved rounds under the old key.
std::string MainSceneTowerContainer::AmmoKey() const {
  return std::string(MainEnemyContainer::kTowerAmmo) + EnumName(en_GradesType);
}

void MainSceneTowerContainer::Awake() {
  // The defence may already have refreshed this tower from its own creation.
  if (!mainEnemyContainer) mainEnemyContainer = GetComponentInParent<MainEnemyContainer>(true);
  RegisterMessage("OnTriggeredAddAmmo", [this](const engine::MessageArg&) { OnTriggeredAddAmmo(); });
  RegisterMessage("OnTriggerOffAddAmmo", [this](const engine::MessageArg&) { OnTriggerOffAddAmmo(); });
  // The robot has its own pair of messages, so the hero walking off does not stop the robot's
  // feeding, nor the other way round.
  RegisterMessage("OnTriggeredAddAmmoBOT", [this](const engine::MessageArg&) { OnTriggeredAddAmmoBOT(); });
  RegisterMessage("OnTriggerOffAddAmmoBOT", [this](const engine::MessageArg&) { OnTriggerOffAddAmmoBOT(); });
}

void MainSceneTowerContainer::Start() {
  const int unlock = GameConfig::Instance().GetTowerUnlockLevel(en_GradesType);
  screens::SetText(tx_unlockTips, screens::Format0(screens::Tr(kUnlockTipsKey), std::to_string(unlock)));
}

void MainSceneTowerContainer::Update() {
  if (!b_Unlock) return;
  const MainEnemyContainer* defence = mainEnemyContainer.Get();
  const bool carries = defence && defence->i_NowAmmo > 0;
  // This sign shows while nothing is carried, so its state equalling `carries` means it is wrong.
  // Both signs are switched only on a change.
  if (engine::SceneObject* go = go_inactivated.Get(); go && go->activeSelf() == carries) go->SetActive(!carries);
  if (engine::SceneObject* go = go_activated.Get(); go && go->activeSelf() != carries) go->SetActive(carries);
}

// Every star + 1 levels move the tower one stage on: with star 4, levels 1 to 5 give stage 0 and
// level 6 gives stage 1. The divisor is held to at least 1, and levels below 1 or past the last
// stage are clamped.
int MainSceneTowerContainer::ModelStage(int level, int star) {
  const int per = std::max(star + 1, 1);
  return std::clamp((level - 1) / per, 0, kMaxModelStage);
}

void MainSceneTowerContainer::UpdateLevel() {
  if (!mainEnemyContainer) mainEnemyContainer = GetComponentInParent<MainEnemyContainer>(true);
  const GameConfig& config = GameConfig::Instance();
  b_Unlock = GameDataLinks::MainStageLevel() >= config.GetTowerUnlockLevel(en_GradesType);
  screens::SetOn(go_lock, !b_Unlock);
  screens::SetOn(go_unlock, b_Unlock);
  // A locked tower keeps its earlier level, capacity and turret; HasRoom and AmmoFlyEnd therefore
  // check b_Unlock themselves and take its capacity as 0.
  if (!b_Unlock) return;

  i_TowerLevel = engine::Prefs::GetInt(std::string(MainEnemyContainer::kAmmoUpGrade) + EnumName(en_GradesType), 1);
  const MainEnemyUpgradeTemplate* row = MainEnemyUpgradeTemplate::Tem(i_TowerLevel);
  if (!row && !MainEnemyUpgradeTemplate::msData.empty()) {
    // A level past the table (an older save, a shorter table) keeps the last row's capacity.
    row = &MainEnemyUpgradeTemplate::msData[MainEnemyUpgradeTemplate::msData.size() - 1];
    engine::Log::Warn("MainSceneTowerContainer: no upgrade row for {} level {}; using the last", EnumName(en_GradesType),
                      i_TowerLevel);
  }
  // Without any row the capacity is 0: HasRoom then refuses boxes and SetAmmoCount reports the
  // tower as full.
  i_MaxAmmoCount = row ? Capacity(*row, en_GradesType) : 0;
  ShowCount();

  const int stage = ModelStage(i_TowerLevel, config.i_TowerUpgradeStar);
  MainSceneTower* chosen = nullptr;
  // Entries may share one turret and differ only in material. If entries 0 and 1 do, stage 1
  // switches it off at the first and on again at the second, while stage 0 relies on the check
  // against `chosen` to keep it on.
  for (size_t i = 0; i < upgradeDatas.size(); ++i) {
    MainSceneTower* turret = upgradeDatas[i].mainSceneTower.Get();
    if (!turret) continue;
    engine::SceneObject& go = turret->object();
    if (static_cast<int>(i) == stage) {
      if (!go.activeSelf()) go.SetActive(true);
      if (!upgradeDatas[i].mat.empty()) turret->SetMaterial(upgradeDatas[i].mat);
      chosen = turret;
      continue;
    }
    // A later stage sharing the chosen turret must not switch it off again.
    if (go.activeSelf() && !(chosen && turret == chosen)) go.SetActive(false);
  }
  // Warns only for a stage past the list; an entry that exists but has no turret passes silently.
  if (!chosen && stage >= static_cast<int>(upgradeDatas.size()) && !upgradeDatas.empty())
    engine::Log::Warn("MainSceneTowerContainer: {} has no model for stage {}", EnumName(en_GradesType), stage);
  if (chosen) mainSceneTower = chosen;
  // The turret may have just changed, so it has to be told again whether there are rounds.
  if (MainSceneTower* t = mainSceneTower.Get()) t->SetActive(i_AmmoCount > 0);
}

void MainSceneTowerContainer::SetAmmo(int stored) {
  if (!b_Unlock) return;
  // Set first, so that SetAmmoCount sees no difference and does not write the stored value back to
  // prefs.
  i_saveAmmo = stored;
  SetAmmoCount(stored);
}

void MainSceneTowerContainer::SetAmmoCount(int v) {
  i_AmmoCount = v;
  // i_saveAmmo mirrors what prefs hold, so an unchanged count causes no write.
  if (v != i_saveAmmo) {
    i_saveAmmo = v;
    engine::Prefs::SetInt(AmmoKey(), v);
  }
  ShowCount();
  const bool loaded = v > 0;
  if (MainSceneTower* t = mainSceneTower.Get()) t->SetActive(loaded);
  screens::SetOn(go_Tips, !loaded);
  // A tower that takes nothing counts as full, so nobody waits to fill it.
  ammoSurplus_ = i_MaxAmmoCount > 0 ? static_cast<float>(v) / static_cast<float>(i_MaxAmmoCount) : 1.f;
}

void MainSceneTowerContainer::ShowCount() {
  if (engine::Text* t = tx_count.Get()) {
    char buf[32];
    // Two ints of up to 11 characters, the slash and the terminator take 24 bytes at most. A
    // negative result means a formatting error and is treated below as an empty text.
    const int n = std::snprintf(buf, sizeof buf, "%d/%d", i_AmmoCount, i_MaxAmmoCount);
    // Same text: no new string, so a gun firing every frame costs no allocation here.
    if (t->text.compare(0, std::string::npos, buf, static_cast<size_t>(std::max(n, 0))) != 0) t->SetText(std::string(buf, static_cast<size_t>(std::max(n, 0))));
  }
}

// ---- feeding -------------------------------------------------------------------------------

void MainSceneTowerContainer::OnTriggeredAddAmmo() {
  // A repeated trigger must not start a second sequence, which would feed at twice the rate.
  if (!c_addAmomo.IsRunning()) c_addAmomo = StartSequence(AddAmmo());
}
void MainSceneTowerContainer::OnTriggerOffAddAmmo() {
  // Only further launches stop; boxes already in the air still land through AmmoFlyEnd.
  StopSequence(c_addAmomo);
  c_addAmomo = {};
}
void MainSceneTowerContainer::OnTriggeredAddAmmoBOT() {
  if (!c_addAmomoBOT.IsRunning()) c_addAmomoBOT = StartSequence(AddAmmoBOT());
}
void MainSceneTowerContainer::OnTriggerOffAddAmmoBOT() {
  StopSequence(c_addAmomoBOT);
  c_addAmomoBOT = {};
}

// Counts boxes in flight as if they had landed. With capacity 100, 80 rounds and 10 per box, one
// box in the air makes 90 and allows another, while two make 100 and refuse. A box that fits only
// in part is still allowed, and AmmoFlyEnd cuts the excess. The 64-bit sum keeps large counts from
// overflowing.
bool MainSceneTowerContainer::HasRoom() const {
  const int capacity = b_Unlock ? i_MaxAmmoCount : 0;
  return static_cast<int64_t>(i_AmmoCount) + static_cast<int64_t>(i_flyCount) * i_OneAmmoAdd < capacity;
}

void MainSceneTowerContainer::Launch(const engine::Vec3& from) {
  FlyAmmoBox* box = MainEnemyContainer::LaunchBox(ammoBoxModel.Get(), from, &transform());
  // Without a box no landing would ever lower i_flyCount, so counting it would hold back room for
  // good.
  if (!box) return;
  box->ED_OnFlyEnd += {this, &MainSceneTowerContainer::AmmoFlyEnd};
  ++i_flyCount;
}

engine::Co MainSceneTowerContainer::AddAmmo() {
  for (;;) {
    // Fetched anew on each pass, since the defence or the hero may have gone during the wait.
    MainEnemyContainer* defence = mainEnemyContainer.Get();
    PlayerContainer* pc = PlayerContainer::Instance();
    PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr;
    if (defence && hero && ammoBoxModel && defence->i_NowAmmo >= 1 && HasRoom()) {
      Launch(hero->transform().position());
      defence->ExpendAmmoCount();
    }
    // Reached whether or not a box was launched: the loop keeps polling until the trigger-off
    // message stops it, and without this wait it would never yield.
    co_await engine::Wait::Seconds(f_AmmoInterval);
  }
}

engine::Co MainSceneTowerContainer::AddAmmoBOT() {
  for (;;) {
    MainEnemyContainer* defence = mainEnemyContainer.Get();
    IReloadRobot* robot = defence ? defence->mainSceneReload.Get() : nullptr;
    engine::Transform* body = robot ? robot->Body() : nullptr;
    // `body` is set only when there is a robot, so checking it also covers the calls on `robot`.
    if (body && ammoBoxModel && robot->AmmoCount() >= 1 && HasRoom()) {
      Launch(body->position());
      robot->SetAmmoCount(robot->AmmoCount() - 1);
    }
    co_await engine::Wait::Seconds(f_AmmoInterval);
  }
}

void MainSceneTowerContainer::AmmoFlyEnd() {
  const int capacity = b_Unlock ? i_MaxAmmoCount : 0;
  // With 95 rounds of 100 and 10 per box the tower ends at 100, and the other 5 are dropped.
  SetAmmoCount(static_cast<int>(std::min<int64_t>(capacity, static_cast<int64_t>(i_AmmoCount) + i_OneAmmoAdd)));
  // Balances the increment in Launch, turning the room reserved for this box into rounds actually
  // held.
  --i_flyCount;
}

int MainSceneTowerContainer::GetDamge() const { return Damage(en_GradesType, i_TowerLevel); }

// Damage grows with the square of the level, by a formula for each type, and fractions are cut
// off. TowerA at level 10 gives 63 * 0.3 + 10 = 28.9, so 28; at level 2 its product is negative
// and 1.7 becomes 1, the same as at level 1.
int MainSceneTowerContainer::Damage(GradesType type, int level) {
  // Integer products first, then single precision. Held within 2^20 so that a damaged save's
  // level cannot overflow the products.
  const int64_t L = std::clamp(level, -(1 << 20), 1 << 20);
  switch (type) {
    case GradesType::TowerA: return Truncate(static_cast<float>((L - 3) * (L - 1)) * 0.3f + static_cast<float>(L));
    case GradesType::TowerB: return Truncate(static_cast<float>((L - 4) * (L - 1)) * 0.15f + static_cast<float>(L));
    // Whole numbers throughout: level 5 gives 25 + 2 * 3 = 31. At the level limit the product
    // reaches about 2^41, so it is computed in 64 bits and clamped before the cast.
    case GradesType::TowerC: return static_cast<int>(std::clamp<int64_t>(5 * L + (2 * L - 8) * (L - 2), INT32_MIN, INT32_MAX));
    // Level 10 gives 1 + 0.05 * 81 = 5.05, so 5.
    case GradesType::TowerD: return Truncate(1 + 0.05f * static_cast<float>((L - 1) * (L - 1)));
    case GradesType::Bullet: return 0;
  }
  return 0;
}

}  // namespace game
