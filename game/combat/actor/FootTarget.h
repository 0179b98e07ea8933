#pragma once
// One foot of a body that walks on procedurally placed feet. The foot rests on the ground
// beside the body; when the body has moved too far from it, it makes one step: up on a sine
// arc and down one step length ahead. When the body is shown, the rig is rebuilt over a few
// frames before the feet take over (the legs stay off for the first five frames).
//
// The target objects are oriented so that their up direction points out to the foot's side.
#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace game {

class FootTarget : public engine::Component {
 public:
  engine::Ref<engine::Transform> centerTarget;  // the body point the foot steps around
  float maxRadius = 1;       // how far beside centerTarget the foot rests, along its own up
  float nextDistance = 4;    // distance from the ideal point that starts a step
  bool canUpdate = false;
  float stepHeight = 0.5f;
  float stepLength = 2;      // how far ahead of the body a step lands
  float oneStepTime = 0.2f;  // seconds
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::RigBuilder> _rigBuilder;
  bool isMoving = false;
  engine::Vec3 oldPos{0};
  float realNextDistance = 4;  // nextDistance ± 0.2, drawn anew for every step
  engine::Vec3 realPos{0};
  engine::Ref<engine::Rig> rig;
  engine::Vec3 savePos{0};
  engine::Vec3 targetPos{0};
  float tempTime = 0;

  static constexpr float kJitter = 0.2f;

  // The body swallows something: its legs tuck away.
  void Hide();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Fields(engine::FieldList<FootTarget>& f);

 private:
  engine::Co CoOnShow();
  engine::Vec3 Beside() const;
  float Jitter();
};

}  // namespace game
