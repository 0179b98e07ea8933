#pragma once
// A tower's gun, on the turret's pitch pivot: it arms itself when the turret is aimed (or
// when a ray along the barrel meets an attacker), fires bursts of volleys with a pause
// between volleys and a cool-down after each burst, one bullet from every muzzle a volley,
// and spends one round of the tower a volley whatever the number of muzzles.
//
//   gun->f_Cooling = 3; gun->f_Interval = 0.5f; gun->i_OnceCount = 2;  // two volleys, then 3 s
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Transform;
}

namespace game {

class FeedbackPlayer;
class MainSceneTower;
class MainSceneTowerContainer;

class MainSceneTowerFire : public engine::Component {
 public:
  static constexpr float kArmRayLength = 100;  // units

  struct MuzzleData {
    engine::Ref<engine::Transform> tran_muzzle;
    engine::Ref<FeedbackPlayer> mMF_Fire;  // optional
    static void Fields(engine::FieldList<MuzzleData>& f);
  };

  float f_velocity = 20;  // bullet speed, units per second
  float f_Cooling = 3;    // seconds after a burst
  float f_Interval = 0.5f;  // seconds between the volleys of a burst
  int i_OnceCount = 1;    // volleys a burst
  engine::PrefabRef bulletTower;
  std::vector<MuzzleData> muzzleDatas;
  float _cooling = 0, _interval = 0;
  float _onceCount = 0;
  bool b_CanShot = false;
  engine::Ref<MainSceneTower> mainSceneTower;
  engine::Ref<MainSceneTowerContainer> mainSceneTowerContainer;

  // One bullet from one muzzle, from the pool, with the tower's damage.
  void Shot(const MuzzleData& muzzle);

  void Start() override;
  void Update() override;
  static void Fields(engine::FieldList<MainSceneTowerFire>& f);
};

}  // namespace game
