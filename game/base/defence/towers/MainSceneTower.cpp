/*
 * Keeps a turret pointed at an attacker and reports through b_X_OK and b_Y_OK whether it is on
 * target. While b_Active is set, Update drops a target that died or left the range, asks the
 * defence for another, then turns the pivots with AimPitch and AimYaw, or back with Rest.
 * SetActive switches this work on and off and passes the state to the animator.
 */
#include "game/base/defence/towers/MainSceneTower.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/MaterialAsset.h"
#include "engine/fx/MeshRenderer.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"

#include <algorithm>
#include <cmath>

namespace game {

static const bool kMainSceneTowerReg = engine::RegisterComponent<MainSceneTower>("MainSceneTower");

namespace {
// Vectors shorter than this count as having no direction, so no angle or heading is derived from
// them.
constexpr float kShort = 1e-5f;
}

void MainSceneTower::Fields(engine::FieldList<MainSceneTower>& f) {
  f.Field("ShotRaiud", &MainSceneTower::ShotRaiud)
      .Field("max_ShotAngel_X", &MainSceneTower::max_ShotAngel_X)
      .Field("max_ShotAngel_Y", &MainSceneTower::max_ShotAngel_Y)
      .Field("f_aimXSpeed", &MainSceneTower::f_aimXSpeed)
      .Field("f_aimYSpeed", &MainSceneTower::f_aimYSpeed)
      .Field("b_lookX", &MainSceneTower::b_lookX)
      .Field("b_lookY", &MainSceneTower::b_lookY)
      .Field("tran_Y", &MainSceneTower::tran_Y)
      .Field("tran_X", &MainSceneTower::tran_X)
      .Field("tran_aim", &MainSceneTower::tran_aim)
      .Field("an_self", &MainSceneTower::an_self)
      .Field("en_AimType", &MainSceneTower::en_AimType)
      .Field("b_showLine", &MainSceneTower::b_showLine)
      .Field("line", &MainSceneTower::line);
}

void MainSceneTower::Awake() {
  tower_ = GetComponentInParent<MainSceneTowerContainer>(true);
  if (engine::LineRenderer* l = line.Get()) {
    l->SetEnabled(b_showLine);
    const bool parabola = en_AimType == AimType::Parabola || en_AimType == AimType::ParabolaAndPreview;
    // A parabola is drawn through f_ParabolaCount points, while a straight line needs only its two
    // ends.
    l->SetPositionCount(parabola ? f_ParabolaCount : 2);
  }
}

void MainSceneTower::Load() {
  if (!an_self) an_self = GetComponentInChildren<engine::Animator>(true);
}

engine::Vec3 MainSceneTower::AimPoint() const { return tran_aim ? tran_aim->position() : transform().position(); }

void MainSceneTower::SetActive(bool active) {
  b_Active = active;
  if (engine::LineRenderer* l = line.Get(); !active && l && l->enabled()) l->SetPositionCount(0);
  // The animator's flag is the inverse of `active`, and it is written only when it would change.
  if (engine::Animator* a = an_self.Get(); a && a->GetBool("b_noammo") != !active) a->SetBool("b_noammo", !active);
}

void MainSceneTower::DoShot() {
  if (engine::Animator* a = an_self.Get()) a->SetTrigger("t_shot");
}

void MainSceneTower::CollectRenderers() {
  meshRenderers.clear();
  std::vector<engine::MeshRenderer*> found;
  object().GetComponentsInChildren<engine::MeshRenderer>(found, true);
  for (engine::MeshRenderer* r : found) meshRenderers.emplace_back(r);
}

void MainSceneTower::SetMaterial(std::string_view path) {
  // The tower may switch its look before this turret ever woke.
  if (meshRenderers.empty()) CollectRenderers();
  // Once filled, the list is reused, so renderers added below the turret later are not covered.
  // Destroyed ones resolve to null and are skipped.
  for (const auto& ref : meshRenderers)
    if (engine::MeshRenderer* r = ref.Get()) engine::MaterialAsset::Apply(*r, path);
}

// fmod leaves a value between -360 and 360, so a single turn added or taken away is enough: 350
// and 10 give 340, which becomes -20. Exactly -180 becomes 180.
float MainSceneTower::WrapDegrees(float a, float b) {
  float d = std::fmod(a - b, 360.f);
  if (d <= -180.f) d += 360.f;
  else if (d > 180.f) d -= 360.f;
  return d;
}

// Measures the angle between the line to the target and its horizontal projection, then takes the
// sign from the height. A target 3 units ahead and 3 up gives -45; one straight above or below has
// no projection to measure against and gives 0.
float MainSceneTower::WantedPitch(const engine::Vec3& aim, const engine::Vec3& hit) {
  const engine::Vec3 v = hit - aim;
  const engine::Vec3 h(v.x, 0, v.z);
  const float e = glm::length(v) < kShort || glm::length(h) < kShort ? 0.f : engine::math::Angle(v, h);
  return v.y >= 0 ? -e : e;
}

void MainSceneTower::ReleaseTarget() {
  // The mark on the enemy has to go before the reference does, as the turret has no other way to
  // reach it.
  if (MainSceneEnemy* e = tran_Target.Get()) e->b_Aim = false;
  tran_Target.Reset();
}

void MainSceneTower::Update() {
  // Returns before anything is touched, so both aim flags also keep the values of the last active
  // frame.
  if (!b_Active) return;
  const float dt = world().time().deltaTime();
  const engine::Vec3 aim = AimPoint();
  MainSceneEnemy* target = tran_Target.Get();
  // A dead attacker lingers as a corpse: it is no target, and others may take its place.
  if (target && (target->b_die || glm::distance(aim, target->HitPoint()) > ShotRaiud)) {
    ReleaseTarget();
    target = nullptr;
  } else if (!target && tran_Target) {
    tran_Target.Reset();
  }
  if (!target) {
    // Runs down only while there is no target. A search resets it to 0.1 s, so after a target is
    // lost the next search comes about 0.1 s later, roughly five frames of 0.02 s.
    getEnemyTime -= dt;
    if (getEnemyTime <= 0) {
      getEnemyTime = kRetargetInterval;
      MainSceneTowerContainer* tower = tower_.Get();
      // The defence this tower belongs to comes first; the world's current one serves a turret
      // without a linked tower.
      MainEnemyContainer* defence = tower && tower->mainEnemyContainer ? tower->mainEnemyContainer.Get() : MainEnemyContainer::Instance();
      if (defence) target = defence->GetEnemy(aim, ShotRaiud, tower ? &tower->object() : &object());
      tran_Target = target;
    }
    // A target found just above is aimed at in this same frame, so the flags cleared here are
    // judged anew below for each axis that is turned.
    b_X_OK = b_Y_OK = false;
  }
  if (target) {
    const engine::Vec3 v = target->HitPoint() - aim;
    if (!b_lookX) AimPitch(v, dt);
    if (!b_lookY) AimYaw(v, dt);
  } else {
    Rest(dt);
  }
}

void MainSceneTower::AimPitch(const engine::Vec3& v, float dt) {
  engine::Transform* pivot = tran_X.Get();
  if (!pivot) return;
  // `v` is already relative to the aim point, hence the zero origin.
  const float wanted = WantedPitch(engine::Vec3(0), v);
  const float current = engine::math::Repeat(pivot->localEulerAngles().x, 360.f);
  // Wrapped, so that a target just above (wanted -10, read as 350) is 10 degrees away.
  const float diff = std::fabs(WrapDegrees(wanted, current));
  // Judged on the angle before this frame's turn, so the flag follows the pivot one step behind.
  b_X_OK = diff < max_ShotAngel_X;
  // Capped by the angle left, so the pivot cannot overshoot: at 30 degrees per second and 0.02 s
  // the step is 0.6 degrees, but with 0.4 left it is 0.4.
  const float step = std::min(diff, f_aimXSpeed * dt);
  pivot->SetLocalRotation(engine::math::RotateTowards(pivot->localRotation(), engine::math::AngleAxis(wanted, engine::math::Right()), step));
}

void MainSceneTower::AimYaw(const engine::Vec3& v, float dt) {
  engine::Transform* pivot = tran_Y.Get();
  if (!pivot) return;
  const engine::Vec3 h(v.x, 0, v.z);
  const float len = glm::length(h);
  // Leaves before the division by `len`, with the pivot unturned.
  if (len < kShort) {
    // Straight above or below: every heading is as good.
    b_Y_OK = 0 < max_ShotAngel_Y;
    return;
  }
  const engine::Vec3 dir = h / len;
  const float c = engine::math::Angle(pivot->forward(), dir);
  b_Y_OK = c < max_ShotAngel_Y;
  const float step = std::min(c, f_aimYSpeed * dt);
  // World rotation in, world rotation out: a tower may stand turned in its scene.
  pivot->SetRotation(engine::math::RotateTowards(pivot->rotation(), engine::math::LookRotation(dir), step));
}

// Brings both pivots back to their identity local rotation at the aiming speeds. b_lookX and
// b_lookY are not consulted here, so an axis excluded from aiming is still returned to rest.
void MainSceneTower::Rest(float dt) {
  b_X_OK = b_Y_OK = false;
  const engine::Quat rest = engine::math::Identity();
  if (engine::Transform* x = tran_X.Get()) {
    const float a = engine::math::Angle(x->localRotation(), rest);
    // A pivot already at rest is not written again.
    if (a > 0) x->SetLocalRotation(engine::math::RotateTowards(x->localRotation(), rest, std::min(a, f_aimXSpeed * dt)));
  }
  if (engine::Transform* y = tran_Y.Get()) {
    const float a = engine::math::Angle(y->localRotation(), rest);
    if (a > 0) y->SetLocalRotation(engine::math::RotateTowards(y->localRotation(), rest, std::min(a, f_aimYSpeed * dt)));
  }
}

}  // namespace game
