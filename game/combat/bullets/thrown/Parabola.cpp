/*
 * Computes sample points of a throw's arc and hands them to a line renderer. CalculateGravity
 * first fits the fall to a target and then redraws; Calculation_parabola can also be called alone
 * to draw with the current gravity. The points are built in a frame facing along z, then turned by
 * the start's yaw and moved to its position.
 */
#include "game/combat/bullets/thrown/Parabola.h"

#include <cmath>

namespace game {

using engine::Vec3;

namespace {
const bool kRegistered = engine::RegisterComponent<Parabola>("Parabola");
}

void Parabola::Fields(engine::FieldList<Parabola>& f) {
  f.Field("startPoint", &Parabola::startPoint)
      .Field("initialVelocity", &Parabola::initialVelocity)
      .Field("line", &Parabola::line)
      .Field("line_Accuracy", &Parabola::line_Accuracy)
      .Field("grivaty", &Parabola::grivaty);
}

void Parabola::CalculateGravity(const Vec3& targetPoint) {
  const Vec3 p = transform().position();
  const float dx = targetPoint.x - p.x, dz = targetPoint.z - p.z;
  const float t = std::sqrt(dx * dx + dz * dz) / initialVelocity;
  // The fall is fitted to height 0, from this object's own height and the flat distance. At 10
  // away with speed 20, t is 0.5, and a height of 2 gives 2 * 2 / 0.25 = 16.
  grivaty = 2 * p.y / (t * t);
  Calculation_parabola();
}

void Parabola::Calculation_parabola() {
  engine::Transform* start = startPoint.Get();
  if (!start) return;
  velocity_Horizontal = initialVelocity * std::cos(includeAngle);
  velocity_Vertical = initialVelocity * std::sin(includeAngle);
  initialHight = std::fabs(start->position().y);
  const float vg = velocity_Vertical / grivaty;
  // For a level launch from height 4.9 at gravity 9.8 this gives 1 s; with 10 points the step is
  // 0.1 s and the last sample lies at 0.9 s.
  totalTime = vg + std::sqrt(2 * initialHight / grivaty + vg * vg);
  timeStep = totalTime / static_cast<float>(line_Accuracy);

  const Vec3 forward = start->forward();
  const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
  includeAngle = std::atan2(std::fabs(forward.y), flat);
  // The angle is stored without a sign, so symle carries whether the throw points up or down.
  symle = forward.y > 0 ? 1 : -1;

  const int count = line_Accuracy < 0 ? 0 : line_Accuracy;
  if (static_cast<int>(checkPointPos.size()) != count) checkPointPos.assign(static_cast<size_t>(count), Vec3(0));
  // Yaw only: the pitch is already in the split between horizontal and vertical speed, and the
  // full rotation would apply it twice.
  const engine::Quat yaw = engine::math::Euler(0, start->eulerAngles().y, 0);
  lineCount = 0;
  timer = 0;
  for (int i = 0; i < count; ++i) {
    parabolaPos = Vec3(0, timer * velocity_Vertical * static_cast<float>(symle) - 0.5f * grivaty * timer * timer,
                       velocity_Horizontal * timer);
    checkPointPos[static_cast<size_t>(i)] = start->position() + yaw * parabolaPos;
    lineCount = i + 1;
    timer += timeStep;
  }
  if (engine::LineRenderer* l = line.Get())
    l->SetPositions(std::vector<Vec3>(checkPointPos.begin(), checkPointPos.begin() + lineCount));
  timer = 0;
}

}  // namespace game
