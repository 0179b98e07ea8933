#pragma once
// The builder's cage in the boss part: touched while the player holds the key, it spends the
// key and breaks open; 1.5 s later the builder's popup shows, and its OK sends the builder out,
// throws the reward from where he stands and shows the exit.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"

namespace engine {
class Transform;
}

namespace game {

class HostageBuildingWorker;

class CageTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  engine::Ref<engine::SceneObject> cageUpGo;
  engine::Ref<engine::SceneObject> explosionGo;
  engine::Ref<HostageBuildingWorker> hostageBuildingWorker;
  engine::Ref<engine::Transform> exitPath;  // its children are the walk's nodes
  bool isTriggered = false;

  void Triggered();
  // The builder popup's OK.
  void DropRes();

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList<CageTrigger>& f);
};

}  // namespace game
