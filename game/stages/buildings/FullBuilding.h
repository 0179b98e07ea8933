#pragma once
// On the intact model's collider: an easy-break building swaps to its fragments as soon as
// the hero, or a bullet or melee weapon of his side, touches it.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Building;

class FullBuilding : public engine::Component, public engine::IPhysicsListener {
 public:
  engine::Ref<Building> building;
  bool EasyBreak = false;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Fields(engine::FieldList<FullBuilding>& f);

 private:
  void Touched(const engine::SceneObject& other);
};

}  // namespace game
