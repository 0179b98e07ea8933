#pragma once
// A group of weighted targets; its transform sits at their weighted centre, so a virtual
// camera can follow and look at the group as one target.
#include "engine/core/FieldRegistry.h"

#include <vector>

namespace engine {

struct CameraTargetGroupMember {
  Ref<Transform> target;
  float weight = 1;
  float radius = 0;
  static void Fields(FieldList<CameraTargetGroupMember>& f);
};

class CameraTargetGroup : public Component {
 public:
  std::vector<CameraTargetGroupMember> members;

  void AddMember(Transform* target, float weight, float radius);
  void RemoveMember(Transform* target);
  // -1 when not a member.
  int FindMember(Transform* target) const;
  bool IsEmpty() const;
  // Moves the group's transform to the weighted centre of its live members (the rig calls it
  // every frame; call it yourself after changing members to use the new centre at once).
  void DoUpdate();
  // Largest member distance from the centre plus its radius.
  float radius() const { return radius_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList<CameraTargetGroup>& f);

 private:
  float radius_ = 0;
};

}  // namespace engine
