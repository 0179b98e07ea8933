#pragma once
// A tower's turret: while the tower holds rounds it keeps a target within range (asking the
// defence every 0.1 s when it has none), turns its yaw and pitch pivots toward the target's
// aim point at their own speeds and says whether each axis is within its tolerance; without
// a target it turns back to rest. An empty tower's turret freezes and keeps its target.
//
//   turret->SetActive(tower->AmmoCount() > 0);
//   if (turret->b_X_OK && turret->b_Y_OK) ...  // aimed: the gun may fire
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string_view>
#include <vector>

namespace engine {
class Animator;
class LineRenderer;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class MainEnemyContainer;
class MainSceneEnemy;
class MainSceneTowerContainer;

enum class AimType : int { Line = 0, Preview = 1, Parabola = 2, ParabolaAndPreview = 3 };

class MainSceneTower : public engine::Component {
 public:
  static constexpr float kRetargetInterval = 0.1f;  // seconds between searches without a target

  float ShotRaiud = 40;  // range from tran_aim, units
  float max_ShotAngel_X = 5, max_ShotAngel_Y = 5;  // aim tolerance, degrees
  float f_aimXSpeed = 1, f_aimYSpeed = 1;          // degrees per second
  bool b_lookX = false, b_lookY = false;           // set: that axis is not turned
  engine::Ref<engine::Transform> tran_Y, tran_X;   // yaw and pitch pivots
  engine::Ref<engine::Transform> tran_aim;         // where range and sight are measured from
  engine::Ref<MainSceneEnemy> tran_Target;
  bool b_Y_OK = false, b_X_OK = false;
  bool b_Active = false;
  engine::Ref<engine::Animator> an_self;  // bool "b_noammo", trigger "t_shot"
  std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
  float getEnemyTime = 0;
  AimType en_AimType = AimType::Line;
  bool b_showLine = false;
  engine::Ref<engine::LineRenderer> line;
  int f_ParabolaCount = 50;

  void SetActive(bool active);
  // Every mesh renderer below the turret takes the material asset at `path`.
  void SetMaterial(std::string_view path);
  void DoShot();
  void Load();

  // Where it aims from (its own position without an aim point).
  engine::Vec3 AimPoint() const;
  // The wanted pitch of the pitch pivot for a target at `hit` seen from `aim`, degrees:
  // negative above, positive below.
  static float WantedPitch(const engine::Vec3& aim, const engine::Vec3& hit);
  // a - b wrapped to (-180, 180].
  static float WrapDegrees(float a, float b);

  void Awake() override;
  void Update() override;
  static void Fields(engine::FieldList<MainSceneTower>& f);

 private:
  void AimPitch(const engine::Vec3& v, float dt);
  void AimYaw(const engine::Vec3& v, float dt);
  void Rest(float dt);
  void ReleaseTarget();
  void CollectRenderers();
  engine::Ref<MainSceneTowerContainer> tower_;
};

}  // namespace game
