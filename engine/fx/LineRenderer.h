#pragma once
// Lines through points (local or world space) and trails left behind a moving object; both
// are drawn as flat ribbons facing the camera, their width and colour blending from start to end.
#include "engine/fx/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f, endWidth = 0.1f;
  Color startColor = Color::White(), endColor = Color::White();

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int n) { positions.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  void SetPosition(int index, const Vec3& p);
  Vec3 GetPosition(int index) const;
  void SetPositions(std::vector<Vec3> p) { positions = std::move(p); }
  // The point in world space, whatever the line's space.
  Vec3 WorldPosition(int index) const;

  static void Fields(FieldList<LineRenderer>& f);
};

class TrailRenderer : public Renderer {
 public:
  struct Point {
    Vec3 position{0};
    double time = 0;  // scaled seconds when it was laid
  };
  float time = 1;  // seconds a point lasts
  float minVertexDistance = 0.1f;
  float startWidth = 0.2f, endWidth = 0;
  Color startColor = Color::White(), endColor{1, 1, 1, 0};
  bool emitting = true;
  bool autodestruct = false;  // destroy the object once the trail is empty and still

  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  void Clear() { points_.clear(); }
  // Lays and drops points (the effects system calls it after LateUpdate).
  void Tick();

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList<TrailRenderer>& f);

 private:
  std::vector<Point> points_;
  bool hadPoints_ = false;
};

}  // namespace engine
