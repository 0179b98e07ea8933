#pragma once
// The reload robot of the hub: for a working period (i_WorkTime scaled seconds of hub time,
// the seconds used stored under kReloadTime) it walks the navigation mesh on its own, fills
// up at the depot and carries the rounds to the emptiest tower; the depot's and the towers'
// robot chains move the rounds while it stands in their zones. Once the period is used up
// it walks back to its parking place (its parent) and rests with its restart marks shown
// until the player steps into its restart zone (AdsTime, bound in the scene). A new game
// starts with the robot resting.
//
// Its body stays kinematic under the agent (a body under gravity and contacts would fight
// the agent's moves), and sits on its own layer, which the robot's zones hear.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/base/defence/IReloadRobot.h"

#include <string>
#include <string_view>

namespace engine {
class NavMeshAgent;
class Rigidbody;
class SceneObject;
class SphereCollider;
class Text;
class Transform;
}  // namespace engine

namespace game {

class HudUIAmmo;
class IDefenceTower;

class MainSceneReload : public engine::Component, public IReloadRobot {
 public:
  static constexpr std::string_view kReloadTime = "MainSceneReloadTime";
  static constexpr float kSphereLift = 100;       // metres the restart spheres rise while it works
  static constexpr float kGoToTower = 0.6f;       // carried share above which it feeds a tower
  static constexpr float kTowerNeedsAmmo = 0.9f;  // a tower at or below this share is fed
  static constexpr float kTowerFed = 0.95f;       // fed until this share
  static constexpr float kParkedWithin = 0.5f;    // metres
  static constexpr float kParkStopping = 0.05f;   // stopping distance on the way back
  static constexpr float kWorkStopping = 0.5f;

  engine::Ref<engine::NavMeshAgent> NavMesh;
  engine::Ref<engine::Rigidbody> rig;
  engine::Ref<HudUIAmmo> hudUIAmmo;
  engine::Ref<engine::Transform> tran_AmmoDepot;
  engine::Ref<engine::Transform> tran_StartPoint;
  int i_WorkTime = 1200;  // seconds in a working period
  int i_KeepTime = kDefaultKeepTime;
  engine::Ref<engine::SceneObject> go_ads;
  engine::Ref<engine::SceneObject> go_wait;
  engine::Ref<engine::SceneObject> go_time;
  engine::Ref<engine::Text> tx_time;
  engine::Ref<engine::SphereCollider> sCollider;
  engine::Ref<engine::SphereCollider> sCollider2;
  bool IsActive = false;
  int _keepTime = 0;  // seconds used of the period
  int i_MaxAmmoCount = 10;
  bool b_Init = false;

  void Init() override;
  void InitTime();
  void AdsTime();
  void Active();
  void InActive();
  void InvokeTime();
  // "1:1" (days:hours) from a day on, "02:05" (minutes:seconds) below an hour, else
  // "01:02:05"; fractions of a second dropped.
  static std::string GetTimeText(double seconds);

  int KeepTime() const override { return i_KeepTime; }
  int AmmoCount() const override { return _ammoCount; }
  void SetAmmoCount(int v) override;
  int MaxAmmoCount() const override { return i_MaxAmmoCount; }
  engine::Transform* Body() override;
  void ExpendAmmoCount() { SetAmmoCount(_ammoCount - 1); }
  bool Ticking() const { return tick_.IsRunning(); }
  bool Parking() const { return toStart_.IsRunning(); }

  engine::Co Move();
  engine::Co AddAmmoToTower(engine::Ref<IDefenceTower> tower);
  engine::Co AddAmmoToSelf();
  engine::Co ToStartPoint();
  // Where the work loop goes next: with more than kGoToTower of its capacity carried, the
  // unlocked tower of the defence holding the lowest share, when that share is at most
  // kTowerNeedsAmmo (the first listed wins a tie); otherwise nullptr: the depot.
  IDefenceTower* NextTower() const;

  void Awake() override;
  void OnEnable() override;
  static void Fields(engine::FieldList<MainSceneReload>& f);

 private:
  engine::Co Tick();
  void SetSpheres(float height);
  void GoTo(engine::Transform* point);
  int _ammoCount = 0;
  engine::SequenceHandle tick_;
  engine::SequenceHandle toStart_;
};

}  // namespace game
