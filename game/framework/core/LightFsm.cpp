/*
 * Runs a table of integer states. TriggerEvent picks a matching transition and passes its target
 * to SwitchToState, which runs the exit and enter callbacks, while Update advances the current
 * state's timer. States must be added before the transitions that name them.
 */
#include "game/framework/core/LightFsm.h"

#include "engine/core/Log.h"

namespace game {

LightFsm::LightFsm(int defaultState, UpdateCallback beforeUpdate, UpdateCallback afterUpdate)
    : afterUpdateCallback(std::move(afterUpdate)), beforeUpdateCallback(std::move(beforeUpdate)), currentState_(defaultState) {}

bool LightFsm::AddState(int state, std::function<void(int)> onEnter, std::function<void(int)> onExit,
                        std::function<void(float, float)> onUpdate, std::function<void(float)> onFixedUpdate) {
  if (_states.count(state)) {
    engine::Log::Error("不能重复添加状态{}行为", state);
    return false;
  }
  StateInfo info;
  info.OnEnter = std::move(onEnter);
  info.OnExit = std::move(onExit);
  info.OnUpdate = std::move(onUpdate);
  info.OnFixedUpdate = std::move(onFixedUpdate);
  _states.emplace(state, std::move(info));
  order_.push_back(state);
  return true;
}

bool LightFsm::AddTransition(int from, int to, int triggerCode) {
  if (!_states.count(from) || !_states.count(to)) return false;
  _transitions.push_back({from, to, triggerCode});
  return true;
}

bool LightFsm::AddAnyToTransition(int to, int triggerCode) {
  if (!_states.count(to)) return false;
  // States added later get no such transition, so call this after the last AddState.
  for (int s : order_) _transitions.push_back({s, to, triggerCode});
  return true;
}

bool LightFsm::TriggerEvent(int eventCode) {
  for (size_t i = 0; i < _transitions.size(); ++i) {
    const Transition t = _transitions[i];  // a callback may add transitions
    if (t.trigger == eventCode && t.from == CurrentState()) {
      SwitchToState(t.to, false);
      return true;
    }
  }
  return false;
}

bool LightFsm::SwitchToState(int stateId, bool forceSwitch) {
  auto next = _states.find(stateId);
  if (next == _states.end()) return false;
  // Forcing the current id runs its own exit and enter callbacks and restarts its timer.
  if (stateId == CurrentState() && !forceSwitch) return false;
  // Runs before the id changes, so OnExit still sees the state being left as current.
  if (auto cur = _states.find(CurrentState()); cur != _states.end() && cur->second.OnExit) cur->second.OnExit(stateId);
  // Read after OnExit, so if that callback moved the machine, OnEnter receives the id it moved to.
  int old = CurrentState();
  currentState_ = stateId;
  next->second.TimeElapsed = 0;
  if (next->second.OnEnter) next->second.OnEnter(old);
  return true;
}

void LightFsm::Update(float time) {
  const int id = CurrentState();
  // A null entry is looked up again each time, so an id set before its state is registered starts
  // updating once the state is added.
  if (!cached_ || cachedId_ != id) {
    auto cur = _states.find(id);
    cached_ = cur == _states.end() ? nullptr : &cur->second;
    cachedId_ = id;
  }
  if (!cached_) return;
  if (beforeUpdateCallback) beforeUpdateCallback(time);
  // The entry was chosen before beforeUpdateCallback ran, so a switch made there takes effect in
  // the next Update.
  StateInfo& info = *cached_;
  // Added before the callback: two updates of 0.5 after entry pass 0.5, then 1.0, as time in the
  // state.
  info.TimeElapsed += time;
  if (info.OnUpdate) info.OnUpdate(time, info.TimeElapsed);
  if (afterUpdateCallback) afterUpdateCallback(time);
}

const LightFsm::StateInfo* LightFsm::GetState(int state) const {
  auto it = _states.find(state);
  return it == _states.end() ? nullptr : &it->second;
}

}  // namespace game
