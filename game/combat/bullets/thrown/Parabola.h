#pragma once
// A throw's trajectory preview: a line through `line_Accuracy` points of the fall from
// `startPoint` (its pitch sets the launch angle, its yaw the heading).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/fx/LineRenderer.h"

#include <vector>

namespace game {

class Parabola : public engine::Component {
 public:
  engine::Ref<engine::Transform> startPoint;
  float initialVelocity = 0;
  engine::Ref<engine::LineRenderer> line;
  int line_Accuracy = 10;
  std::vector<engine::Vec3> checkPointPos;
  float grivaty = 9.8f;       // downward, m/s²
  float includeAngle = 0;     // radians: elevation of startPoint's forward, kept for the next draw
  float initialHight = 0;
  int lineCount = 0;
  engine::Vec3 parabolaPos{0};
  int symle = 1;              // +1 when startPoint points upward
  float timer = 0, timeStep = 0, totalTime = 0;
  float velocity_Horizontal = 0, velocity_Vertical = 0;

  void ShowTrajectory() { object().SetActive(true); }
  void HideTrajectory() { object().SetActive(false); }
  // Fits the fall to land on `targetPoint` and draws it.
  void CalculateGravity(const engine::Vec3& targetPoint);
  // Draws the fall with the current values.
  void Calculation_parabola();

  static void Fields(engine::FieldList<Parabola>& f);
};

}  // namespace game
