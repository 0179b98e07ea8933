#pragma once
// A cage of several rescued slimes: they cannot be touched until a scene event opens it.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <vector>

namespace game {

class HostageSlime;

class HostageInCage : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> cageUpGo;     // the cage's top
  engine::Ref<engine::SceneObject> explosionGo;  // the opening effect
  engine::Ref<engine::SceneObject> slimesRoot;   // parent of the caged slimes
  std::vector<engine::Ref<HostageSlime>> hostageSlimes;
  bool isTriggered = false;

  // Opens the cage once: the effect, the top off, every slime touchable.
  void Triggered();

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<HostageInCage>& f) {
    f.Field("cageUpGo", &HostageInCage::cageUpGo)
        .Field("explosionGo", &HostageInCage::explosionGo)
        .Field("slimesRoot", &HostageInCage::slimesRoot);
  }
};

}  // namespace game
