#pragma once
// Base of the small components that stand in for a clip: each time the animator on their
// object enters `state`, OnEnterState runs.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

class AnimatorStateHook : public engine::Component {
 public:
  std::string state;

  void Awake() override;
  void OnDestroy() override;
  virtual void OnEnterState() = 0;

 protected:
  engine::Ref<engine::Animator> animator_;

 private:
  int listener_ = 0;
};

}  // namespace game
