#pragma once
// Procedural limbs. A RigBuilder sits on a body; under it, Rigs group limb constraints and
// carry a weight: 0 leaves each limb hanging at rest, 1 stretches it onto its target.
// Build() collects the rigs and their constraints (after the body's children change); until
// it has run, nothing is evaluated. Constraints are evaluated after the animators, in
// LateUpdate, so they act on the pose of this frame.
//
//   rig->weight = 1;               // legs follow their foot targets
//   rigBuilder->Build();           // pick up rigs and constraints again
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

// Stretches one limb from its root (a hip) to an end point: the end moves from the limb's
// rest end (restLength down from the root, along the root's down) towards the target by the
// rig's weight. The limb object, a shape 2 high along its own Y (cylinder, capsule), is
// placed halfway, turned along the limb and scaled to its length.
class LimbStretchConstraint : public Component {
 public:
  Ref<Transform> root;
  Ref<Transform> target;
  Ref<Transform> limb;
  float restLength = 1;
  float thickness = 0.15f;

  // Places the limb for this weight (0..1).
  void Evaluate(float weight);
  // The limb's end point for this weight.
  Vec3 EndPoint(float weight) const;

  static void Fields(FieldList<LimbStretchConstraint>& f);
};

class Rig : public Component {
 public:
  float weight = 1;  // 0..1

  const std::vector<Ref<LimbStretchConstraint>>& constraints() const { return constraints_; }

  static void Fields(FieldList<Rig>& f);

 private:
  friend class RigBuilder;
  std::vector<Ref<LimbStretchConstraint>> constraints_;
};

class RigBuilder : public Component {
 public:
  // Collects the rigs below (inactive ones too) and each rig's constraints below it.
  void Build();
  bool isBuilt() const { return built_; }
  int buildCount() const { return buildCount_; }
  const std::vector<Ref<Rig>>& rigs() const { return rigs_; }

  void LateUpdate() override;

  static void Fields(FieldList<RigBuilder>& f) { (void)f; }

 private:
  std::vector<Ref<Rig>> rigs_;
  bool built_ = false;
  int buildCount_ = 0;
};

}  // namespace engine
