/*
 * Flies a box to its receiver frame by frame. SetTarget starts the flight, and Update advances it
 * until the box is close enough to land. Subscribers are told before the release, because
 * OnPoolReset clears them along with the rest of the flight's state.
 */
#include "game/base/defence/FlyAmmoBox.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

static const bool kFlyAmmoBoxReg = engine::RegisterComponent<FlyAmmoBox>("FlyAmmoBox");

void FlyAmmoBox::Fields(engine::FieldList<FlyAmmoBox>& f) {
  f.Field("_curve", &FlyAmmoBox::_curve)
      .Field("_curveSpeed", &FlyAmmoBox::_curveSpeed)
      .Field("b_Speed", &FlyAmmoBox::b_Speed)
      .Field("b_CurrentSpeed", &FlyAmmoBox::b_CurrentSpeed)
      .Field("f_DieMaxHight", &FlyAmmoBox::f_DieMaxHight);
}

void FlyAmmoBox::SetTarget(engine::Transform* receiver) { tran_target = receiver; }

void FlyAmmoBox::Update() {
  if (landed_) return;
  engine::Transform* target = tran_target.Get();
  if (!target) return;
  const float dt = world().time().deltaTime();
  _current = std::min(1.0f, _current + b_CurrentSpeed * dt);
  const engine::Vec3 goal = target->position();
  const engine::Vec3 aim = goal + engine::Vec3(0, _curve.Evaluate(_current) * f_DieMaxHight, 0);
  const engine::Vec3 from = transform().position();
  const engine::Vec3 line = aim - from;
  const float d = glm::length(line);
  const float step = std::max(0.0f, _curveSpeed.Evaluate(_current) * b_Speed * dt);
  // Within one step the box goes straight to the aim instead of overshooting; with 2 m left and a
  // 0.5 m step it covers a quarter of the line. The tiny-distance test avoids dividing by zero.
  transform().SetPosition(d <= step || d <= 1e-6f ? aim : from + line * (step / d));
  if (glm::length(goal - transform().position()) < kLandDistance) {
    landed_ = true;
    ED_OnFlyEnd.Invoke();
    world().Service<engine::PrefabPool>().Release(&object());
  }
}

void FlyAmmoBox::OnPoolReset() {
  ED_OnFlyEnd.Clear();
  _current = 0;
  tran_target.Reset();
  landed_ = false;
}

}  // namespace game
