#pragma once
// The city defence of the hub ("Mainbase"), on the object "MainEnemyContainer": it holds the
// wave spawner, the towers and the reload robot below it, keeps the list of living attackers
// the towers aim at, throws the defence's loot at its drop point and counts what lies there
// unclaimed, and each time the hub opens turns the time since it last ran into tower rounds
// fired, handed out as coins. Its zone handlers are bound to the hub's rings by name.
//
// The depot's two chains also run here: while the hero (or the robot) stands in the depot's
// zone a box leaves a depot point every f_AmmoInterval scaled seconds, one round each, as long
// as what it carries and what flies to it stay below its capacity. Carried rounds start at 0
// with every opening and are never stored.
//
// Every change that spans several keys is one commit of the save store, so a crash keeps all
// of it or none: the offline charge (tower stocks, counters, stamp), a pick-up (credit and
// counter).
//
//   if (auto* defence = MainEnemyContainer::Instance()) defence->ThrowRes(LootObject::Coin, at, 3);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/data/types/GameConstant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class EnemyMainBase;
class FlyAmmoBox;
class HudUIAmmo;
class IDefencePanel;
class IDefenceTower;
class IReloadRobot;
class LootRes;
class MainSceneChestTrigger;
class MainSceneEnemy;
class SlimeSkin;

class MainEnemyContainer : public engine::Component {
 public:
  static constexpr std::string_view kOutLine = "MainEnemyOutLine";
  static constexpr std::string_view kCoinNumber = "MainEnemy_CoinNumber";
  static constexpr std::string_view kDiamondNumber = "MainEnemy_DiamondNumber";
  static constexpr std::string_view kCardNumber = "MainEnemy_CardNumber";
  static constexpr std::string_view kTowerAmmo = "TowerAmmo";
  static constexpr std::string_view kAmmoUpGrade = "AmmoUpGrade";
  static constexpr std::string_view kReloadTime = "MainSceneReloadTime";
  static constexpr std::string_view kUpgradePanelPath = "MainBase/MainBaseUI/TriggerCanvas/MainEnemyUpgradeUITriggerUI";
  static constexpr std::string_view kSliderPanelPath = "MainBase/MainBaseUI/TriggerCanvas/MainEnemySliderUITriggerUI";
  static constexpr int kMaxLyingLoot = 1000;
  static constexpr float kSaveInterval = 4;      // scaled seconds between stamps
  static constexpr double kTowerPlaySeconds = 5;  // in the clean zone before "TowerPlay" counts

  // The current world's controller; nullptr when the hub is not open.
  static MainEnemyContainer* Instance();
  // Raised the first time a controller charges offline time in this process: the first
  // opening after a start uses the slow divisor, later returns the fast one.
  static bool b_ActiveGame;
  static constexpr double kFirstOpenDivisor = 30;
  static constexpr double kReturnDivisor = 4;

  int i_MaxAmmo = 50;
  int i_NowAmmo = 0;
  engine::Ref<engine::SceneObject> go_Camera;
  engine::Ref<SlimeSkin> slimeSkin;
  engine::Ref<EnemyMainBase> enemyMainBase;
  std::vector<engine::Ref<IDefenceTower>> torwes;
  engine::Ref<IDefencePanel> triggerUI;
  engine::Ref<IDefencePanel> sliderUI;
  engine::Ref<HudUIAmmo> hudUIAmmo;
  bool b_CombatArea = false;
  engine::Ref<IReloadRobot> mainSceneReload;
  std::vector<engine::Ref<MainSceneEnemy>> lis_enemyMainScenes;
  double startTime = 0;  // real seconds since start-up at entering the clean zone
  engine::Ref<engine::Transform> tran_InitPos;

  // --- the depot's chains -----------------------------------------------------------------
  float f_AmmoInterval = 0.2f;  // scaled seconds between boxes
  engine::Ref<FlyAmmoBox> ammoBoxModel;
  std::vector<engine::Ref<engine::Transform>> lis_AmmoBox;  // depot points, taken in turn by both chains
  int i_fromIndex = 0;
  int i_flyCount = 0;     // boxes flying to the hero
  int i_flyCountBOT = 0;  // boxes flying to the robot
  engine::SequenceHandle c_addAmomo;
  engine::SequenceHandle c_addAmomoBOT;

  engine::Co AddAmmo();
  engine::Co AddAmmoBot();
  void AmmoFlyEnd();
  void AmmoFlyEndBOT();
  // The hero's carried count + 1 / - 1, shown on its counter.
  void AddAmmoCount();
  void ExpendAmmoCount();
  void AddAmmoCountBOT();
  // An active copy of the (inactive) box template `model` leaving `from` for `receiver`;
  // nullptr without a model or a receiver. The sender joins its landing.
  static FlyAmmoBox* LaunchBox(const FlyAmmoBox* model, const engine::Vec3& from, engine::Transform* receiver);

  // --- offline progress and re-throw ------------------------------------------------------
  void InitTowerLevel();
  void InitPrice();
  void InitAmmoHud();
  // The rounds the towers fire for `seconds` away, with the robot keeping on for up to
  // `keepTime` of them; nothing for no time or a clock set back.
  static int64_t OfflineShots(double seconds, int keepTime, double divisor);

  // --- zones (bound by name in the scene) -------------------------------------------------
  void OnTriggeredCombatArea();
  void OnTriggerOffCombatArea();
  void OnTriggeredArmorzone();
  void OnTriggerOffArmorzone();
  void OnTriggeredArmorzoneBOT();
  void OnTriggerOffArmorzoneBOT();
  void OnTriggeredUpgrade();
  void OnTriggerOffUpgrade();
  void OnTriggeredKillSlider();
  void OnTriggerOffKillSlider();
  void OnTriggeredClean();
  void OnTriggerOffClean();
  void UpdateKillEnemy(float fill);

  // --- attackers the towers aim at --------------------------------------------------------
  void AddEnemy(MainSceneEnemy* enemy);
  void OnEnemyKill(MainSceneEnemy* enemy);
  void CleanAllEnemyKill();
  // The attacker a tower at `aim` should fire at within `range` (units): the nearest of the
  // eligible ones (not aimed at yet, a boss, or any while three or fewer are listed) in clear
  // sight of `aim`; ties go to the earlier listed. The sight test skips triggers, colliders
  // it starts inside and those under `self` (the asking tower). Marks the winner as aimed at.
  MainSceneEnemy* GetEnemy(const engine::Vec3& aim, float range, const engine::SceneObject* self = nullptr);

  // --- loot -------------------------------------------------------------------------------
  // n split into 10, 20, 40 or 80 piles (by n < 100, 200, 300), each through ThrowRes.
  void DoThrowRes(LootObject type, const engine::Vec3& position, int n);
  // Counts n as lying unclaimed and throws one piece worth n at the drop point; with the
  // scene over kMaxLyingLoot pieces the piece is not made (it returns at the next opening).
  void ThrowRes(LootObject type, const engine::Vec3& position, int n);
  // One piece of worth n already counted (a chest's pour); none over kMaxLyingLoot.
  void ThrowCountedPiece(LootObject type, const engine::Vec3& position, int n);
  void OnLootRemove(LootRes* loot);
  int CoinNumber() const { return number_Coin; }
  int DiamondNumber() const { return number_Diamond; }
  int CardNumber() const { return number_Card; }
  // Clamped at 0 and written at once.
  void SetCoinNumber(int v);
  void SetDiamondNumber(int v);
  void SetCardNumber(int v);
  // Adds to the counter of a resource kind (others change nothing).
  void AddLying(LootObject type, int n);
  // A chest's whole worth counted as unclaimed, once (its pour then makes counted pieces).
  void CountChest(MainSceneChestTrigger& chest);

  // --- stamps -----------------------------------------------------------------------------
  // The device's own local wall clock, in seconds since 1970-01-01 00:00.
  static double CurrentTime();
  // Shortest text that reads back to the same double, "." as the decimal point.
  static std::string DoubleToString(double v);
  // The stored stamp; 0 for none or empty text, `def` (logged) for text that is no number.
  // A "," as the decimal point (stamps written by earlier builds under such a locale) reads.
  static double GetDouble(std::string_view key, double def);
  static void SetActionTimer(std::string_view key, double offset);
  // Seconds from the stamp to now, rounded to `digits` decimals (halves to even); 0 for none.
  static double GetActionTimer(std::string_view key, int digits);
  static void SaveTime();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<MainEnemyContainer>& f);

 private:
  engine::Co SaveLoop();
  engine::Vec3 NextDepotPoint();
  engine::Transform* HeroBody() const;
  int number_Coin = -1;
  int number_Diamond = -1;
  int number_Card = -1;
};

}  // namespace game
