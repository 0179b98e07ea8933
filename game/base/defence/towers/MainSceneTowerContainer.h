#pragma once
// One city tower as a whole: whether the campaign has opened it, its upgrade level, the
// capacity and model that level gives, the rounds it holds (stored on every change) and the
// damage of its bullets. Its turret (MainSceneTower) aims, its gun (MainSceneTowerFire) fires
// and spends rounds through SetAmmoCount; the feeding of rounds goes through the same setter.
//
// Feeding: while the hero (or the reload robot) stands in the feeding zone, a box leaves him
// every f_AmmoInterval scaled seconds as long as he carries a round and what the tower holds
// plus what flies to it (i_OneAmmoAdd a box) stays below its capacity; each box costs the
// giver one round and brings the tower i_OneAmmoAdd, never past its capacity. A locked tower
// takes nothing.
//
//   tower->UpdateLevel();                          // after a purchase
//   tower->SetAmmoCount(tower->AmmoCount() + 10);  // a box delivered at tran_AddAmmoTrigger
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "game/base/defence/IDefenceTower.h"
#include "game/data/types/GradesType.h"

#include <string>
#include <vector>

namespace engine {
class Text;
class Transform;
}  // namespace engine

namespace game {

class FlyAmmoBox;
class MainEnemyContainer;
class MainSceneTower;

class MainSceneTowerContainer : public engine::Component, public IDefenceTower {
 public:
  static constexpr int kMaxModelStage = 8;
  static constexpr std::string_view kUnlockTipsKey = "MainBaseUI:UnlockTips";

  // One look of the tower: the turret object it shows and the material its renderers take.
  // Several stages may share a turret object with different materials.
  struct UpgradeData {
    engine::Ref<MainSceneTower> mainSceneTower;
    std::string mat;  // material asset path; empty keeps the turret's own
    static void Fields(engine::FieldList<UpgradeData>& f);
  };

  GradesType en_GradesType = GradesType::TowerA;
  std::vector<UpgradeData> upgradeDatas;  // by model stage 0..8
  engine::Ref<engine::Transform> tran_AddAmmoTrigger;  // the feeding point
  engine::Ref<MainSceneTower> mainSceneTower;          // the turret of the current model
  int i_AmmoCount = 0;
  int i_saveAmmo = 0;  // the value last written to the store
  engine::Ref<MainEnemyContainer> mainEnemyContainer;
  bool b_Unlock = false;
  engine::Ref<engine::SceneObject> go_lock, go_unlock;
  engine::Ref<engine::Text> tx_unlockTips;
  int i_MaxAmmoCount = 0;
  int i_TowerLevel = 1;
  engine::Ref<engine::SceneObject> go_Tips;  // the empty-tower sign
  engine::Ref<engine::Text> tx_count;        // "held/capacity"
  // The feeding point's marks: the first while the player carries no rounds, the second
  // while he carries some.
  engine::Ref<engine::SceneObject> go_inactivated, go_activated;

  // --- feeding ---------------------------------------------------------------------------
  engine::Ref<FlyAmmoBox> ammoBoxModel;
  int i_OneAmmoAdd = 10;        // rounds a box brings
  float f_AmmoInterval = 0.2f;  // scaled seconds between boxes
  int i_flyCount = 0;           // boxes flying here, from the hero and the robot
  engine::SequenceHandle c_addAmomo;
  engine::SequenceHandle c_addAmomoBOT;

  void OnTriggeredAddAmmo();
  void OnTriggerOffAddAmmo();
  void OnTriggeredAddAmmoBOT();
  void OnTriggerOffAddAmmoBOT();
  engine::Co AddAmmo();
  engine::Co AddAmmoBOT();
  void AmmoFlyEnd();

  // --- what the defence and the feeding ask of a tower ---------------------------------
  GradesType TowerType() const override { return en_GradesType; }
  bool Unlocked() const override { return b_Unlock; }
  int AmmoCount() const override { return i_AmmoCount; }
  // Capacity at the current level (0 while locked).
  int MaxAmmoCount() const override { return i_MaxAmmoCount; }
  // Held / capacity as last set; 1 for a tower that takes nothing, so nobody waits to fill it.
  float AmmoSurplus() const override { return ammoSurplus_; }
  engine::Transform* FeedPoint() const override { return tran_AddAmmoTrigger.Get(); }
  // Unlock, level, capacity and model from the campaign level and the stored upgrade level.
  void UpdateLevel() override;
  // When unlocked: the count and its saved mirror become `stored` (nothing is written).
  void SetAmmo(int stored) override;
  // The held count: written under "TowerAmmo" + type when it changed, shown, and the turret
  // woken or stopped.
  void SetAmmoCount(int v);

  // Bullet damage at the current level.
  int GetDamge() const;
  static int Damage(GradesType type, int level);
  // Model stage of an upgrade level: a new model every star + 1 levels, at most 8.
  static int ModelStage(int level, int star);
  std::string AmmoKey() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Fields(engine::FieldList<MainSceneTowerContainer>& f);

 private:
  void ShowCount();
  // Room for one more box, counting those on their way.
  bool HasRoom() const;
  void Launch(const engine::Vec3& from);
  float ammoSurplus_ = 0;
};

}  // namespace game
