#pragma once
// The farm's sweeping robot: switched on, it drives from dropping to dropping (one picked at
// random each time it arrives) and collects those it drives into; switched off, it drives
// home. It is only there from a top level of 5.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"

namespace engine {
class NavMeshAgent;
class ParticleSystem;
}  // namespace engine

namespace game {

class MergeControl;

class MergeSweep : public engine::Component, public engine::IPhysicsListener {
 public:
  static constexpr int kFirstTopLevel = 5;

  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<MergeControl> mergeControl;
  bool sweeping = false;
  engine::Vec3 savePos{0};
  engine::Ref<engine::ParticleSystem> workingEffect;

  void Active();
  void Disable();
  void ChangeStatus();
  void FindNextTarget();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList<MergeSweep>& f);
};

}  // namespace game
