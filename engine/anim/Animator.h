#pragma once
// The animator component: runs a controller (see AnimatorController.h for the data) on its
// object. Parameters are set by name; each layer is in one state whose clip time advances
// with the frame (scaled time, or real time when the controller or the component says
// unscaledTime); clip events are sent by name to the handlers that components of the same
// object registered (Component::RegisterMessage); C++ listeners hear states being entered
// and left.
//
//   auto* anim = object->GetComponent<engine::Animator>();
//   anim->SetTrigger("Attack");
//   anim->SetBool("Run", true);
//   anim->AddStateListener("Attack", nullptr, [](engine::Animator&, const engine::AnimStateInfo&) {...});
//
// Prefab/scene fields: "controller" (resource path, "Animators/Door"), "unscaledTime".
// A disabled animator stands still; enabled again, it starts over from its default states
// with default parameters. Layers of weight 0 run but send no events. State behaviours
// named in the controller (AnimatorStateBehaviour.h) are made per animator and listen like
// AddStateListener; a controller swap replaces them.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

struct AnimStateInfo {
  int layer = 0;
  std::string_view state;
  float normalizedTime = 0;
};
using AnimStateCallback = std::function<void(Animator&, const AnimStateInfo&)>;

class Animator : public Component {
 public:
  std::string controller;     // resource path
  bool unscaledTime = false;  // real time even when the controller says scaled

  static void Fields(FieldList<Animator>& f);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // --- controller -------------------------------------------------------------------
  // Swaps the controller (parameters and states start over); false when it cannot load.
  bool SetController(std::string_view path);
  void SetController(std::shared_ptr<const AnimatorController> c);
  const AnimatorController* controllerData() const { return ctrl_.get(); }
  bool runsUnscaled() const { return unscaledTime || (ctrl_ && ctrl_->unscaledTime); }

  // --- parameters (an unknown name is warned about once and ignored) -----------------
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool v);
  void SetInteger(std::string_view name, int v);
  void SetFloat(std::string_view name, float v);
  bool GetBool(std::string_view name) const;   // triggers: still set (not yet consumed)
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // --- states -------------------------------------------------------------------------
  // Jumps to a state now (exit, then enter callbacks). layer -1: the first layer that
  // has the state. False when no layer has it.
  bool Play(std::string_view state, int layer = -1, float normalizedTime = 0);
  std::string_view currentStateName(int layer = 0) const;
  bool IsInState(std::string_view state, int layer = 0) const;
  // Unbounded for looping states (2.25 = a quarter into the third loop).
  float normalizedTime(int layer = 0) const;
  bool IsInTransition(int layer = 0) const;
  bool HasState(std::string_view state, int layer = 0) const;

  // --- layers -------------------------------------------------------------------------
  int layerCount() const { return static_cast<int>(layers_.size()); }
  int GetLayerIndex(std::string_view name) const;  // -1 when none
  void SetLayerWeight(int layer, float weight);
  void SetLayerWeight(std::string_view layerName, float weight);
  float GetLayerWeight(int layer) const;

  // Multiplies the speed of every state.
  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }

  // --- listeners ----------------------------------------------------------------------
  // `state` empty: every state. `layer` -1: every layer. Answers an id for removal.
  int AddStateListener(std::string state, AnimStateCallback onEnter, AnimStateCallback onExit, int layer = -1);
  void RemoveStateListener(int id);

  // Advances by `dt` seconds of this animator's clock (the animator service calls this).
  void Tick(float dt);

 private:
  struct LayerState {
    int state = 0;
    float time = 0;
    float weight = 1;
    float transitionLeft = 0;
    bool fresh = true;  // events at the start time are still due
  };
  struct ListenerCalls {
    AnimStateCallback onEnter, onExit;
  };
  struct Listener {
    int id;
    int layer;
    std::string state;
    // Shared, so that a call holds its callbacks without copying them (a copy of a callback
    // that owns something allocates): a listener may add or remove listeners while it runs.
    std::shared_ptr<const ListenerCalls> calls;
  };

  void ResetState();
  void AttachBehaviours();
  int Param(std::string_view name, int expectedKind) const;
  void Record(int kind, std::string_view name, float value) const;
  void FireEvents(int layer, const AnimState& st, float prev, float cur, bool inclusive);
  bool EvaluateTransitions(int layer, float prev, float cur);
  bool ConditionsHold(const AnimTransition& t) const;
  void ChangeState(int layer, int to, float time, float duration);
  void Notify(bool enter, int layer, int state);
  bool Alive() const { return !destroyed() && isActiveAndEnabled(); }

  std::shared_ptr<const AnimatorController> ctrl_;
  std::vector<float> values_;
  std::vector<LayerState> layers_;
  std::vector<Listener> listeners_;
  std::vector<int> behaviourListeners_;  // listener ids of the controller's state behaviours
  int nextListener_ = 1;
  uint64_t changeSerial_ = 0;
  float speed_ = 1;
  bool pendingEnter_ = false;
  bool wasDisabled_ = false;
};

}  // namespace engine
