#pragma once
// Callbacks that controller data attaches to states by name, so that content decides which
// states carry them:
//
//   {"name": "Attack", "length": 0.6, "behaviours": ["MeleeAttackAnimatorState"]}
//
//   struct MeleeAttackAnimatorState : engine::AnimatorStateBehaviour {
//     void OnStateExit(engine::Animator& a, const engine::AnimStateInfo&) override {...}
//   };
//   static const bool kReg = engine::RegisterStateBehaviour<MeleeAttackAnimatorState>("MeleeAttackAnimatorState");
//
// Every animator that runs such a controller makes its own instance of each behaviour named
// on its states and hears that state's enter and exit through Animator::AddStateListener;
// swapping the controller drops them. A name nobody registered is an error of the file.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;
struct AnimStateInfo;

class AnimatorStateBehaviour {
 public:
  virtual ~AnimatorStateBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimStateInfo& /*state*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimStateInfo& /*state*/) {}
};

class StateBehaviourRegistry {
 public:
  using Factory = std::function<std::shared_ptr<AnimatorStateBehaviour>()>;
  static void Add(std::string name, Factory factory);
  // nullptr when no behaviour has that name.
  static const Factory* Find(std::string_view name);
  static std::vector<std::string> Names();
};

template <class T>
bool RegisterStateBehaviour(std::string name) {
  StateBehaviourRegistry::Add(std::move(name), [] { return std::make_shared<T>(); });
  return true;
}

}  // namespace engine
