/*
 * Runs the city defence around its towers, attackers and ammunition depot. Awake gathers the
 * parts, hooks up the zone messages and turns the time away into fired rounds and coins; Start
 * adds what needs the hero and begins the periodic time stamp. Zone messages show or hide panels
 * and start or stop two box feeds, whose landings add rounds to the hero or the robot. AddEnemy
 * fills the list from which GetEnemy picks targets. Loot is added to saved counters before its
 * pieces are thrown, so whatever stays uncollected can be thrown again at the next opening.
 */
#include "game/base/defence/MainEnemyContainer.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/defence/EnemyMainBase.h"
#include "game/base/defence/FlyAmmoBox.h"
#include "game/base/defence/IDefencePanel.h"
#include "game/base/defence/IDefenceTower.h"
#include "game/base/defence/IReloadRobot.h"
#include "game/base/defence/MainSceneChestTrigger.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/SlimeSkin.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/MainEnemyUpgradeTemplate.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/WorldStatics.h"
#include "game/stages/loot/LootControl.h"
#include "game/stages/loot/LootRes.h"
#include "game/ui/hud/world/HudUIAmmo.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace game {

static const bool kMainEnemyContainerReg = engine::RegisterComponent<MainEnemyContainer>("MainEnemyContainer");

// Static, so it outlives the component: the first InitPrice sets it, and later openings in the
// same run find it true and use the other divisor.
bool MainEnemyContainer::b_ActiveGame = false;

namespace {

struct DefenceSlot {
  engine::Ref<MainEnemyContainer> live;
};

// The enum name is part of the saved key, so renaming a tower type would leave its stored rounds
// behind under the old key.
std::string TowerKey(GradesType type) { return std::string(MainEnemyContainer::kTowerAmmo) + std::string(EnumName(type)); }

// Narrows a 64-bit sum to a saved count without wrapping: -5 becomes 0 and 3,000,000,000 becomes
// 2,147,483,647.
int ClampInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, INT_MAX)); }

}  // namespace

void MainEnemyContainer::Fields(engine::FieldList<MainEnemyContainer>& f) {
  f.Field("i_MaxAmmo", &MainEnemyContainer::i_MaxAmmo)
      .Field("go_Camera", &MainEnemyContainer::go_Camera)
      .Field("enemyMainBase", &MainEnemyContainer::enemyMainBase)
      .Field("hudUIAmmo", &MainEnemyContainer::hudUIAmmo)
      .Field("tran_InitPos", &MainEnemyContainer::tran_InitPos)
      .Field("f_AmmoInterval", &MainEnemyContainer::f_AmmoInterval)
      .Field("ammoBoxModel", &MainEnemyContainer::ammoBoxModel)
      .Field("lis_AmmoBox", &MainEnemyContainer::lis_AmmoBox);
}

MainEnemyContainer* MainEnemyContainer::Instance() {
  DefenceSlot* s = WorldStatics::Current<DefenceSlot>();
  return s ? s->live.Get() : nullptr;
}

// Towers, spawner and robot must be looked up before the last two calls: InitTowerLevel walks the
// towers, and InitPrice needs both the towers and the robot's keep time.
void MainEnemyContainer::Awake() {
  WorldStatics::For<DefenceSlot>(world()).live = this;
  torwes.clear();
  std::vector<IDefenceTower*> towers;
  object().GetComponentsInChildren<IDefenceTower>(towers, true);
  for (IDefenceTower* t : towers) torwes.emplace_back(t);
  if (!enemyMainBase) enemyMainBase = GetComponentInChildren<EnemyMainBase>(true);
  mainSceneReload = GetComponentInChildren<IReloadRobot>(true);

  if (engine::SceneObject* go = world().Find(kUpgradePanelPath)) triggerUI = go->GetComponent<IDefencePanel>();
  if (engine::SceneObject* go = world().Find(kSliderPanelPath)) sliderUI = go->GetComponent<IDefencePanel>();
  if (EnemyMainBase* spawner = enemyMainBase.Get()) spawner->ED_UpdateKillEnemy += {this, &MainEnemyContainer::UpdateKillEnemy};
  if (IDefencePanel* p = triggerUI.Get()) p->Hide();
  if (IDefencePanel* p = sliderUI.Get()) p->Hide();

  // The zones reach these handlers by message name alone, so each string must match what the zone
  // sends.
  RegisterMessage("OnTriggeredCombatArea", [this](const engine::MessageArg&) { OnTriggeredCombatArea(); });
  RegisterMessage("OnTriggerOffCombatArea", [this](const engine::MessageArg&) { OnTriggerOffCombatArea(); });
  RegisterMessage("OnTriggeredArmorzone", [this](const engine::MessageArg&) { OnTriggeredArmorzone(); });
  RegisterMessage("OnTriggerOffArmorzone", [this](const engine::MessageArg&) { OnTriggerOffArmorzone(); });
  RegisterMessage("OnTriggeredArmorzoneBOT", [this](const engine::MessageArg&) { OnTriggeredArmorzoneBOT(); });
  RegisterMessage("OnTriggerOffArmorzoneBOT", [this](const engine::MessageArg&) { OnTriggerOffArmorzoneBOT(); });
  RegisterMessage("OnTriggeredUpgrade", [this](const engine::MessageArg&) { OnTriggeredUpgrade(); });
  RegisterMessage("OnTriggerOffUpgrade", [this](const engine::MessageArg&) { OnTriggerOffUpgrade(); });
  RegisterMessage("OnTriggeredKillSlider", [this](const engine::MessageArg&) { OnTriggeredKillSlider(); });
  RegisterMessage("OnTriggerOffKillSlider", [this](const engine::MessageArg&) { OnTriggerOffKillSlider(); });
  RegisterMessage("OnTriggeredClean", [this](const engine::MessageArg&) { OnTriggeredClean(); });
  RegisterMessage("OnTriggerOffClean", [this](const engine::MessageArg&) { OnTriggerOffClean(); });

  InitTowerLevel();
  InitPrice();
}

void MainEnemyContainer::Start() {
  // The repeat runs from the first frame: a creation-time start would not be owned yet.
  StartSequence(SaveLoop());
  InitAmmoHud();
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* master = pc ? pc->MasterPlayer.Get() : nullptr;
  if (engine::SceneObject* rig = go_Camera.Get(); rig && master) {
    if (auto* cam = rig->GetComponent<engine::VirtualCamera>()) {
      cam->follow = &master->transform();
      cam->lookAt = &master->transform();
    }
  }
  if (!slimeSkin && master) slimeSkin = master->GetComponentInChildren<SlimeSkin>(true);
  // Init has to stay behind InitPrice, which reads the keep time during Awake.
  if (IReloadRobot* robot = mainSceneReload.Get()) robot->Init();
}

void MainEnemyContainer::OnEnable() { c_addAmomoBOT = {}; }

void MainEnemyContainer::OnDestroy() {
  DefenceSlot& s = WorldStatics::For<DefenceSlot>(world());
  // Another container may have taken the slot in its own Awake by now; only the one still
  // registered may empty it.
  if (s.live.Get() == this) s.live.Reset();
}

// ---- offline progress ------------------------------------------------------------------------

void MainEnemyContainer::InitTowerLevel() {
  for (const auto& ref : torwes)
    if (IDefenceTower* t = ref.Get()) t->UpdateLevel();
  if (LootControl* loot = LootControl::Instance()) loot->UpdateCollectRange();
  const int level = engine::Prefs::GetInt(std::string(kAmmoUpGrade) + "Bullet", 1);
  const MainEnemyUpgradeTemplate* row = MainEnemyUpgradeTemplate::Tem(level);
  if (!row && !MainEnemyUpgradeTemplate::msData.empty()) {
    // A level past the table (an older save, a shorter table) keeps the last row's capacity.
    row = &MainEnemyUpgradeTemplate::msData[MainEnemyUpgradeTemplate::msData.size() - 1];
    engine::Log::Warn("MainEnemyContainer: no upgrade row for Bullet level {}; using the last", level);
  }
  // With an empty table there is no row, and i_MaxAmmo keeps the value it had. The counter may not
  // be linked yet at this point; InitAmmoHud repeats the refresh from Start.
  if (row) i_MaxAmmo = row->BulletMax;
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->UpdateAmmo(i_NowAmmo, i_MaxAmmo);
}

// The time away counts twice for as long as the robot keeps working, then once. With a keep time
// of 600 and a divisor of 2, 1000 seconds give (1000 + 600) / 2 = 800 shots, while 100 seconds
// give (100 + 100) / 2 = 100. A zero, negative or NaN time gives none.
int64_t MainEnemyContainer::OfflineShots(double seconds, int keepTime, double divisor) {
  if (!(seconds > 0) || divisor <= 0) return 0;
  const double bonus = std::min<double>(std::max(keepTime, 0), seconds);
  const double shots = std::trunc((seconds + bonus) / divisor);
  // INT64_MAX rounds up to 2^63 as a double, so the comparison must be >=: casting that value to
  // int64_t would be undefined.
  return shots >= static_cast<double>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(shots);
}

void MainEnemyContainer::InitPrice() {
  // The old flag is read before it is set, as it selects the divisor. Likewise the stamp is read
  // before SaveTime replaces it at the end.
  const bool wasActive = b_ActiveGame;
  b_ActiveGame = true;
  const double divisor = wasActive ? kReturnDivisor : kFirstOpenDivisor;
  const double t = GetActionTimer(kOutLine, 0);
  const int keep = mainSceneReload ? mainSceneReload->KeepTime() : IReloadRobot::kDefaultKeepTime;
  int64_t shots = OfflineShots(t, keep, divisor);

  // The group stays open to the end of the method, so the reduced tower counts, the loot counters
  // and the new stamp are all written under it.
  engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
  // Rounds a tower could not fire pass on to the next one.
  int64_t coins = 0;
  // Each fired round earns one coin. With 50 shots and towers storing 30 and 40, the first fires
  // 30 and drops to 0, the second fires the remaining 20 and keeps 20, and 50 coins are earned.
  for (const auto& ref : torwes) {
    IDefenceTower* tower = ref.Get();
    if (!tower) continue;
    const std::string key = TowerKey(tower->TowerType());
    int stored = engine::Prefs::GetInt(key, 0);
    if (shots >= 1 && stored > 0) {
      const int fired = static_cast<int>(std::min<int64_t>(shots, stored));
      stored -= fired;
      shots -= fired;
      coins += fired;
      engine::Prefs::SetInt(key, stored);
    }
    // The saved count above is reduced for a locked tower too, but only an unlocked one has its
    // live count set.
    if (tower->Unlocked()) tower->SetAmmo(stored);
  }
  const engine::Vec3 at = tran_InitPos ? tran_InitPos->position() : transform().position();
  // The counter is read, zeroed and then rebuilt, because ThrowRes counts each part again. With 30
  // coins lying and 50 earned, 80 are thrown and counted; without the reset the old 30 would be
  // counted twice. Diamonds and cards follow the same pattern.
  const int lyingCoins = engine::Prefs::GetInt(kCoinNumber, 0);
  SetCoinNumber(0);
  DoThrowRes(LootObject::Coin, at, ClampInt(coins + std::max(lyingCoins, 0)));
  const int lyingDiamonds = engine::Prefs::GetInt(kDiamondNumber, 0);
  SetDiamondNumber(0);
  DoThrowRes(LootObject::Diamond, at, lyingDiamonds);
  const int lyingCards = engine::Prefs::GetInt(kCardNumber, 0);
  SetCardNumber(0);
  DoThrowRes(LootObject::Card, at, lyingCards);
  // Moves the stamp to now, so that the absence just paid out is not paid again at the next
  // opening.
  SaveTime();
}

// Stamping repeatedly during play means that after an abrupt exit only the time since the last
// stamp is mistaken for absence.
engine::Co MainEnemyContainer::SaveLoop() {
  for (;;) {
    co_await engine::Wait::Seconds(kSaveInterval);
    SaveTime();
  }
}

void MainEnemyContainer::InitAmmoHud() {
  // The counter is searched for below the hero's parent, so nothing is found while there is no
  // hero; the combat area handlers try again.
  if (!hudUIAmmo) {
    PlayerContainer* pc = PlayerContainer::Instance();
    PlayerBase* master = pc ? pc->MasterPlayer.Get() : nullptr;
    engine::Transform* parent = master ? master->transform().parent() : nullptr;
    if (parent) hudUIAmmo = parent->object().GetComponentInChildren<HudUIAmmo>(true);
  }
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->UpdateAmmo(i_NowAmmo, i_MaxAmmo);
}

// ---- zones -------------------------------------------------------------------------------

void MainEnemyContainer::OnTriggeredCombatArea() {
  if (!hudUIAmmo) InitAmmoHud();
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->Show();
  if (engine::SceneObject* rig = go_Camera.Get()) rig->SetActive(true);
}

void MainEnemyContainer::OnTriggerOffCombatArea() {
  if (!hudUIAmmo) InitAmmoHud();
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->Hide(false);
  if (engine::SceneObject* rig = go_Camera.Get()) rig->SetActive(false);
}

void MainEnemyContainer::OnTriggeredArmorzone() {
  // Entering again while the feed runs must not start a second loop, which would double the rate
  // of boxes.
  if (!c_addAmomo.IsRunning()) c_addAmomo = StartSequence(AddAmmo());
}
void MainEnemyContainer::OnTriggerOffArmorzone() {
  // Only the launching stops. Boxes already in the air move by their own Update, still land and
  // still add their round.
  StopSequence(c_addAmomo);
  c_addAmomo = {};
}
void MainEnemyContainer::OnTriggeredArmorzoneBOT() {
  if (!c_addAmomoBOT.IsRunning()) c_addAmomoBOT = StartSequence(AddAmmoBot());
}
void MainEnemyContainer::OnTriggerOffArmorzoneBOT() {
  StopSequence(c_addAmomoBOT);
  c_addAmomoBOT = {};
}

void MainEnemyContainer::OnTriggeredUpgrade() {
  if (IDefencePanel* p = triggerUI.Get()) p->Show();
}
void MainEnemyContainer::OnTriggerOffUpgrade() {
  if (IDefencePanel* p = triggerUI.Get()) p->Hide();
}

void MainEnemyContainer::OnTriggeredKillSlider() {
  if (IDefencePanel* p = sliderUI.Get()) p->Show();
  b_CombatArea = true;
}
void MainEnemyContainer::OnTriggerOffKillSlider() {
  if (IDefencePanel* p = sliderUI.Get()) p->Hide();
  b_CombatArea = false;
}

void MainEnemyContainer::OnTriggeredClean() {
  if (SlimeSkin* skin = slimeSkin.Get()) skin->UseCleanModel(true);
  startTime = world().time().realtimeSinceStartup();
}

void MainEnemyContainer::OnTriggerOffClean() {
  if (SlimeSkin* skin = slimeSkin.Get()) skin->UseCleanModel(false);
  const double spent = world().time().realtimeSinceStartup() - startTime;
  // Shorter stays are not reported; the cast drops the fraction, so 75.9 seconds are sent as 75.
  if (spent > kTowerPlaySeconds) GameData::SendAnalyticsEvent("TowerPlay", {{"towerTime", static_cast<int>(spent)}});
}

void MainEnemyContainer::UpdateKillEnemy(float fill) {
  if (IDefencePanel* p = sliderUI.Get()) p->SetFill(fill);
}

// ---- the depot's chains ------------------------------------------------------------------

FlyAmmoBox* MainEnemyContainer::LaunchBox(const FlyAmmoBox* model, const engine::Vec3& from, engine::Transform* receiver) {
  // A null result tells the feed that nothing took off, so it must not raise its in-flight count.
  // Callers subscribe to ED_OnFlyEnd anew for every launch, since a pooled box loses its
  // subscribers on reset.
  if (!model || !receiver) return nullptr;
  // Boxes leave several times a second: copies come from the pool and go back on landing.
  engine::World& world = model->world();
  engine::SceneObject* copy =
      world.Service<engine::PrefabPool>().Spawn(model->object(), from, model->transform().localRotation());
  FlyAmmoBox* box = copy ? copy->GetComponent<FlyAmmoBox>() : nullptr;
  if (!box) {
    if (copy) world.Destroy(copy);
    return nullptr;
  }
  box->SetTarget(receiver);
  // The template waits inactive in the scene; its copy flies.
  copy->SetActive(true);
  return box;
}

engine::Vec3 MainEnemyContainer::NextDepotPoint() {
  if (lis_AmmoBox.empty()) return transform().position();
  // Both feeds share this index, so they take turns through the same points: with three points it
  // runs 0, 1, 2, 0. The check brings it back into range if the list has become shorter. An empty
  // entry yields the container's own position but still uses up its turn.
  if (i_fromIndex < 0 || i_fromIndex >= static_cast<int>(lis_AmmoBox.size())) i_fromIndex = 0;
  engine::Transform* point = lis_AmmoBox[static_cast<size_t>(i_fromIndex)].Get();
  i_fromIndex = (i_fromIndex + 1) % static_cast<int>(lis_AmmoBox.size());
  return point ? point->position() : transform().position();
}

engine::Transform* MainEnemyContainer::HeroBody() const {
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* master = pc ? pc->MasterPlayer.Get() : nullptr;
  return master ? &master->transform() : nullptr;
}

engine::Co MainEnemyContainer::AddAmmo() {
  for (;;) {
    engine::Transform* hero = HeroBody();
    // Boxes in flight count as rounds already held. With room for 10, 7 held and 3 flying, nothing
    // is launched; testing the held rounds alone would overfill the hero once those 3 land. When
    // full, the loop keeps waiting and resumes as soon as rounds are spent.
    if (hero && ammoBoxModel && i_NowAmmo + i_flyCount < i_MaxAmmo) {
      if (FlyAmmoBox* box = LaunchBox(ammoBoxModel.Get(), NextDepotPoint(), hero)) {
        box->ED_OnFlyEnd += {this, &MainEnemyContainer::AmmoFlyEnd};
        ++i_flyCount;
      }
    }
    co_await engine::Wait::Seconds(f_AmmoInterval);
  }
}

engine::Co MainEnemyContainer::AddAmmoBot() {
  for (;;) {
    IReloadRobot* robot = mainSceneReload.Get();
    engine::Transform* body = robot ? robot->Body() : nullptr;
    // Same limit as for the hero, except that the robot itself keeps the carried count.
    if (body && ammoBoxModel && robot->AmmoCount() + i_flyCountBOT < robot->MaxAmmoCount()) {
      if (FlyAmmoBox* box = LaunchBox(ammoBoxModel.Get(), NextDepotPoint(), body)) {
        box->ED_OnFlyEnd += {this, &MainEnemyContainer::AmmoFlyEndBOT};
        ++i_flyCountBOT;
      }
    }
    co_await engine::Wait::Seconds(f_AmmoInterval);
  }
}

void MainEnemyContainer::AmmoFlyEnd() {
  // The round moves from flying to held, so the sum tested in AddAmmo is unchanged by a landing.
  --i_flyCount;
  AddAmmoCount();
}

void MainEnemyContainer::AmmoFlyEndBOT() {
  --i_flyCountBOT;
  AddAmmoCountBOT();
}

void MainEnemyContainer::AddAmmoCount() {
  ++i_NowAmmo;
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->UpdateAmmo(i_NowAmmo, i_MaxAmmo);
}

void MainEnemyContainer::ExpendAmmoCount() {
  // There is no check for zero here: the caller must make sure a round is held.
  --i_NowAmmo;
  if (HudUIAmmo* hud = hudUIAmmo.Get()) hud->UpdateAmmo(i_NowAmmo, i_MaxAmmo);
}

void MainEnemyContainer::AddAmmoCountBOT() {
  if (IReloadRobot* robot = mainSceneReload.Get()) robot->SetAmmoCount(robot->AmmoCount() + 1);
}

// ---- attackers ---------------------------------------------------------------------------

void MainEnemyContainer::AddEnemy(MainSceneEnemy* enemy) {
  if (!enemy) return;
  lis_enemyMainScenes.emplace_back(enemy);
  enemy->ED_OnEnemyKill += {this, &MainEnemyContainer::OnEnemyKill};
}

void MainEnemyContainer::OnEnemyKill(MainSceneEnemy* enemy) {
  // References whose attacker no longer exists are swept out in the same pass.
  lis_enemyMainScenes.erase(std::remove_if(lis_enemyMainScenes.begin(), lis_enemyMainScenes.end(),
                                           [&](const auto& r) { return !r || r.Get() == enemy; }),
                            lis_enemyMainScenes.end());
}

void MainEnemyContainer::CleanAllEnemyKill() { lis_enemyMainScenes.clear(); }

// Returns the nearest living attacker inside the range with a clear line from the aim point, or
// nullptr. With more than three listed, an ordinary attacker that is already aimed at is passed
// over, which spreads the fire; a boss can be chosen repeatedly.
MainSceneEnemy* MainEnemyContainer::GetEnemy(const engine::Vec3& aim, float range, const engine::SceneObject* self) {
  const bool few = lis_enemyMainScenes.size() <= 3;
  MainSceneEnemy* best = nullptr;
  float bestDistance = 0;
  for (const auto& ref : lis_enemyMainScenes) {
    MainSceneEnemy* e = ref.Get();
    if (!e || e->b_die || !(few || !e->b_Aim || e->b_Boss)) continue;
    const engine::Vec3 hit = e->HitPoint();
    const engine::Vec3 line = hit - aim;
    const float d = glm::length(line);
    if (!(d < range)) continue;
    // Candidates that cannot beat the best so far are dropped before the costly cast.
    if (best && d >= bestDistance) continue;
    // An attacker practically at the aim point counts as visible; normalising so short a line
    // could divide by zero.
    if (d > 1e-5f) {
      // The first solid collider along the line, past those the cast starts in and the
      // tower's own, must be the attacker's.
      const auto hits = engine::Physics::SphereCastAll(aim, 0.1f, line / d, d, ~engine::Layers::Bit(2),
                                                      engine::QueryTriggers::Ignore);
      // Stays false when the cast meets nothing that counts, so an attacker without a solid
      // collider on the line is not chosen.
      bool seen = false;
      for (const engine::RaycastHit& h : hits) {
        if (!h.collider || h.distance <= 0) continue;
        const engine::SceneObject& owner = h.collider->object();
        if (self && owner.transform().IsChildOf(self->transform())) continue;
        seen = &owner == &e->object();
        break;
      }
      if (!seen) continue;
    }
    best = e;
    bestDistance = d;
  }
  // Only the final choice is marked, so nearer-so-far candidates beaten during the loop remain
  // free for other calls.
  if (best) best->b_Aim = true;
  return best;
}

// ---- loot --------------------------------------------------------------------------------

void MainEnemyContainer::DoThrowRes(LootObject type, const engine::Vec3& position, int n) {
  if (n <= 0) return;
  // Larger amounts are split into more pieces: 99 makes 10 piles, 100 makes 20, 250 makes 40 and
  // 300 makes 80.
  const int piles = n < 100 ? 10 : n < 200 ? 20 : n < 300 ? 40 : 80;
  for (int part : QuindleUtils::EvenSplit(n, piles)) ThrowRes(type, position, part);
}

void MainEnemyContainer::ThrowRes(LootObject type, const engine::Vec3& position, int n) {
  if (n <= 0) return;
  // Counted even when no piece can be made now: it is thrown again at the next opening.
  AddLying(type, n);
  ThrowCountedPiece(type, position, n);
}

// Does not touch the counters, so the amount must already be in them, through ThrowRes or
// CountChest; otherwise its removal would subtract something never added. Above the limit of lying
// pieces nothing appears, but the counted worth remains.
void MainEnemyContainer::ThrowCountedPiece(LootObject type, const engine::Vec3& position, int n) {
  if (n <= 0) return;
  LootControl* loot = LootControl::Instance();
  if (!loot || static_cast<int>(loot->mUnCollectItems.size()) > kMaxLyingLoot) return;
  // The callback holds a Ref rather than a bare pointer, because the piece may be removed after
  // this container is gone.
  loot->ThrowRes(type, position, n, [self = engine::Ref<MainEnemyContainer>(this)](LootRes* r) {
    if (MainEnemyContainer* c = self.Get()) c->OnLootRemove(r);
  }, tran_InitPos.Get());
}

void MainEnemyContainer::OnLootRemove(LootRes* loot) {
  if (!loot) return;
  switch (loot->ResType) {
    case ResType::Coin: SetCoinNumber(CoinNumber() - loot->Price); break;
    case ResType::Diamond: SetDiamondNumber(DiamondNumber() - loot->Price); break;
    case ResType::Card: SetCardNumber(CardNumber() - loot->Price); break;
    default: break;
  }
}

void MainEnemyContainer::AddLying(LootObject type, int n) {
  // The sum is formed in 64 bits and capped: 2,147,483,600 plus 100 is stored as 2,147,483,647. A
  // negative old value counts as 0.
  auto add = [n](int v) { return ClampInt(static_cast<int64_t>(std::max(v, 0)) + n); };
  switch (type) {
    case LootObject::Coin: SetCoinNumber(add(CoinNumber())); break;
    case LootObject::Diamond: SetDiamondNumber(add(DiamondNumber())); break;
    case LootObject::Card: SetCardNumber(add(CardNumber())); break;
    default: break;
  }
}

void MainEnemyContainer::CountChest(MainSceneChestTrigger& chest) {
  // The flag makes repeated calls harmless: a chest's worth enters the counters once.
  if (chest.worthCounted) return;
  chest.worthCounted = true;
  AddLying(LootObject::Coin, chest.Coin);
  AddLying(LootObject::Diamond, chest.Diamond);
}

void MainEnemyContainer::SetCoinNumber(int v) {
  // The floor at 0 absorbs a removal larger than the count, and the saved value always follows the
  // one in memory.
  number_Coin = std::max(v, 0);
  engine::Prefs::SetInt(kCoinNumber, number_Coin);
}
void MainEnemyContainer::SetDiamondNumber(int v) {
  number_Diamond = std::max(v, 0);
  engine::Prefs::SetInt(kDiamondNumber, number_Diamond);
}
void MainEnemyContainer::SetCardNumber(int v) {
  number_Card = std::max(v, 0);
  engine::Prefs::SetInt(kCardNumber, number_Card);
}

// ---- stamps ------------------------------------------------------------------------------

double MainEnemyContainer::CurrentTime() {
  // Seconds since the Unix epoch on the local clock, so a stamp may only be compared with another
  // value from here. Subtracting the epoch as integers first keeps the precision.
  const int64_t ticks = engine::Device::Current().LocalNowTicks() - engine::DateTime::kUnixEpochTicks;
  return static_cast<double>(ticks) / static_cast<double>(engine::DateTime::kTicksPerSecond);
}

std::string MainEnemyContainer::DoubleToString(double v) {
  char buf[64];
  // to_chars writes the shortest text that reads back as the same double, with a point whatever
  // the locale; 64 characters are ample for that.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

double MainEnemyContainer::GetDouble(std::string_view key, double def) {
  std::string text = engine::Prefs::GetString(key, "");
  if (text.empty()) return 0;
  // Accepts a decimal comma: "12,5" reads as 12.5. Text that also has a point, such as "1,234.5",
  // is left alone and rejected below.
  if (text.find('.') == std::string::npos) std::replace(text.begin(), text.end(), ',', '.');
  double v = 0;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, v);
  // The whole text must be used up, and from_chars also accepts "inf" and "nan", hence the finite
  // test.
  if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) {
    engine::Log::Warn("MainEnemyContainer: stamp {} reads no number: '{}'", key, text);
    return def;
  }
  return v;
}

void MainEnemyContainer::SetActionTimer(std::string_view key, double offset) {
  engine::Prefs::SetString(key, DoubleToString(CurrentTime() + offset));
}

double MainEnemyContainer::GetActionTimer(std::string_view key, int digits) {
  if (!engine::Prefs::HasKey(key)) return 0;
  const double stamp = GetDouble(key, 0);
  if (stamp == 0) return 0;
  const double scale = std::pow(10.0, digits);
  return std::nearbyint((CurrentTime() - stamp) * scale) / scale;
}

void MainEnemyContainer::SaveTime() { SetActionTimer(kOutLine, 0); }

}  // namespace game
