#pragma once
// A small state machine over integer state ids, with enter, exit and update callbacks per
// state and transitions fired by integer trigger codes. A plain object owned by the component
// that drives it (enemies and bosses), main thread only. Callbacks may call back into the
// machine; an inner switch completes before the outer one goes on.
#include <functional>
#include <map>
#include <vector>

namespace game {

class LightFsm {
 public:
  struct StateInfo {
    std::function<void(int)> OnEnter;          // the id of the state that was left
    std::function<void(int)> OnExit;           // the id of the state being entered
    std::function<void(float)> OnFixedUpdate;  // kept for the owner; the machine never calls it
    std::function<void(float, float)> OnUpdate;  // frame time, time spent in the state
    float TimeElapsed = 0;                     // seconds since the state was last entered
  };
  using UpdateCallback = std::function<void(float)>;

  // Starts in `defaultState` without calling its OnEnter.
  explicit LightFsm(int defaultState, UpdateCallback beforeUpdate = {}, UpdateCallback afterUpdate = {});
  virtual ~LightFsm() = default;

  virtual int CurrentState() const { return currentState_; }
  // Changes the id only: no callbacks, and the elapsed time is not reset.
  void SetCurrentState(int state) { currentState_ = state; }

  // A state id already registered is an error ("不能重复添加状态{id}行为" in the log); the
  // state stays as it was and the answer is false.
  virtual bool AddState(int state, std::function<void(int)> onEnter = {}, std::function<void(int)> onExit = {},
                        std::function<void(float, float)> onUpdate = {}, std::function<void(float)> onFixedUpdate = {});
  // False, and nothing added, unless both states are registered.
  virtual bool AddTransition(int from, int to, int triggerCode);
  // A transition to `to` from every state registered so far (in registration order, `to`
  // itself included); false unless `to` is registered.
  bool AddAnyToTransition(int to, int triggerCode);
  // Fires the first transition, in the order added, from the current state on this code:
  // true when one matched (even if it leads to the current state and changes nothing).
  virtual bool TriggerEvent(int eventCode);
  // False for an unregistered id, or for the current id unless forced.
  virtual bool SwitchToState(int stateId, bool forceSwitch = false);
  virtual void Update(float time);

  // Read access for the owner and for tests.
  const StateInfo* GetState(int state) const;

 private:
  struct Transition {
    int from, to, trigger;
  };
  std::map<int, StateInfo> _states;  // stable addresses: callbacks may add states meanwhile
  std::vector<int> order_;           // registration order
  std::vector<Transition> _transitions;
  UpdateCallback afterUpdateCallback;
  UpdateCallback beforeUpdateCallback;
  int currentState_;
  // The current state's entry, looked up again only when the id moves (every enemy updates
  // its machine every frame). States are never removed, so the entry stays put.
  StateInfo* cached_ = nullptr;
  int cachedId_ = 0;
};

}  // namespace game
