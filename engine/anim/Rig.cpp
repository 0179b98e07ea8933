/*
 * Places limb objects between a root and an end point each LateUpdate. Build() takes a snapshot of
 * the rigs and their constraints, and LateUpdate() walks that snapshot, passing each rig's weight
 * to Evaluate(), which gets the limb's end from EndPoint().
 */
#include "engine/anim/Rig.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

static const bool kLimbStretchConstraintReg = RegisterComponent<LimbStretchConstraint>("LimbStretchConstraint");
static const bool kRigReg = RegisterComponent<Rig>("Rig");
static const bool kRigBuilderReg = RegisterComponent<RigBuilder>("RigBuilder");

void LimbStretchConstraint::Fields(FieldList<LimbStretchConstraint>& f) {
  f.Field("root", &LimbStretchConstraint::root)
      .Field("target", &LimbStretchConstraint::target)
      .Field("limb", &LimbStretchConstraint::limb)
      .Field("restLength", &LimbStretchConstraint::restLength)
      .Field("thickness", &LimbStretchConstraint::thickness);
}

// Without a root this is the component's own position, and without a target the limb stays at rest
// whatever the weight. For an upright root at (0,1,0) with restLength 1, rest is (0,0,0); a target
// at (0,0,2) and weight 0.5 give (0,0,1).
Vec3 LimbStretchConstraint::EndPoint(float weight) const {
  const Transform* r = root.Get();
  if (!r) return transform().position();
  const Vec3 start = r->position();
  const Vec3 rest = start - r->up() * restLength;
  const Transform* t = target.Get();
  if (!t) return rest;
  return math::Lerp(rest, t->position(), math::Clamp01(weight));
}

void LimbStretchConstraint::Evaluate(float weight) {
  Transform* l = limb.Get();
  const Transform* r = root.Get();
  if (!l || !r) return;
  const Vec3 start = r->position();
  const Vec3 end = EndPoint(weight);
  const Vec3 along = end - start;
  const float length = glm::length(along);
  l->SetPosition((start + end) * 0.5f);
  // A limb of almost no length has no direction to divide out, so it keeps its last rotation.
  if (length > 1e-5f) l->SetRotation(math::FromToRotation(Vec3(0, 1, 0), along / length));
  // World scale wanted; the limb's parent is normally unscaled.
  l->SetLocalScale({thickness, length * 0.5f, thickness});
}

void Rig::Fields(FieldList<Rig>& f) { f.Field("weight", &Rig::weight); }

void RigBuilder::Build() {
  rigs_.clear();
  std::vector<Rig*> found;
  object().GetComponentsInChildren<Rig>(found, true);
  for (Rig* rig : found) {
    // Cleared first, so that building again does not list a constraint twice.
    rig->constraints_.clear();
    std::vector<LimbStretchConstraint*> cs;
    rig->object().GetComponentsInChildren<LimbStretchConstraint>(cs, true);
    for (LimbStretchConstraint* c : cs) rig->constraints_.emplace_back(c);
    rigs_.emplace_back(rig);
  }
  built_ = true;
  ++buildCount_;
}

void RigBuilder::LateUpdate() {
  if (!built_) return;
  for (auto& r : rigs_) {
    Rig* rig = r.Get();
    // Activity is tested here and not in Build(), so switching a rig or limb on or off needs no
    // rebuild.
    if (!rig || !rig->isActiveAndEnabled()) continue;
    for (auto& c : rig->constraints_)
      if (LimbStretchConstraint* limb = c.Get(); limb && limb->isActiveAndEnabled()) limb->Evaluate(rig->weight);
  }
}

}  // namespace engine
