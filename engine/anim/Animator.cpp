/*
 * Plays an animator controller: parameter values are kept as floats and each layer holds a current
 * state with its normalised time. Each tick first sends any owed enter callbacks, then, layer by
 * layer, advances the time, fires the clip events passed and takes at most one transition.
 * Transitions and Play switch states through ChangeState, which tells the exit and enter
 * listeners. Listeners and event handlers may call back in, play another state or swap the
 * controller, so changeSerial_ is raised on a change and loops in progress compare it before they
 * go on.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimatorStateBehaviour.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kAnyKind = -1;
constexpr int kMaxLoopsPerTick = 64;  // events of a very short looping clip on a long frame
// Tolerance in normalised time, so that rounding does not make a tick miss an event or exit time
// it lands on.
constexpr float kEps = 1e-6f;
}  // namespace

static const bool kAnimatorReg = RegisterComponent<Animator>("Animator");

void Animator::Fields(FieldList<Animator>& f) {
  f.Field("controller", &Animator::controller).Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::Awake() {
  // A controller already set from code wins over the one named in the field.
  if (!controller.empty() && !ctrl_) SetController(controller);
}

void Animator::OnEnable() {
  // Coming back after OnDisable starts over: parameter values, layer weights and states return to
  // the controller's defaults.
  if (wasDisabled_) ResetState();
  wasDisabled_ = false;
  world().Service<AnimatorSystem>().Register(this);
}

void Animator::OnDisable() {
  wasDisabled_ = true;
  // Looked up with a null check, so that disabling also works when the world has no animator
  // system.
  if (auto* s = world().FindService<AnimatorSystem>()) s->Unregister(this);
}

bool Animator::SetController(std::string_view path) {
  // `path` may view `controller` itself (Awake passes it), so copy before assigning.
  std::string owned(path);
  controller = std::move(owned);
  auto c = world().Service<AnimatorSystem>().Load(controller);
  if (!c) {
    Log::ErrorOnce("animator-missing:" + controller, fmt::format("animator: controller '{}' cannot be used", controller));
    ctrl_.reset();
    // With ctrl_ already null this only takes off the old controller's behaviour listeners.
    AttachBehaviours();
    values_.clear();
    layers_.clear();
    ++changeSerial_;  // an event or listener pass in progress must see the states are gone
    return false;
  }
  SetController(std::move(c));
  return true;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  ctrl_ = std::move(c);
  // Listeners go on before the reset; the enter callbacks for the default states wait for the next
  // tick.
  AttachBehaviours();
  ResetState();
}

void Animator::AttachBehaviours() {
  // Only the listeners made here are removed; those added by other callers stay over a controller
  // swap.
  for (int id : behaviourListeners_) RemoveStateListener(id);
  behaviourListeners_.clear();
  if (!ctrl_) return;
  for (size_t li = 0; li < ctrl_->layers.size(); ++li)
    for (const auto& st : ctrl_->layers[li].states)
      for (const auto& name : st.behaviours) {
        const StateBehaviourRegistry::Factory* make = StateBehaviourRegistry::Find(name);
        if (!make) continue;  // reported when the controller was read
        // Each callback holds its behaviour, so one that swaps the controller outlives its own call.
        std::shared_ptr<AnimatorStateBehaviour> b = (*make)();
        // The layer index is passed on, so a state of the same name in another layer does not
        // trigger this behaviour.
        behaviourListeners_.push_back(AddStateListener(
            st.name, [b](Animator& a, const AnimStateInfo& i) { b->OnStateEnter(a, i); },
            [b](Animator& a, const AnimStateInfo& i) { b->OnStateExit(a, i); }, static_cast<int>(li)));
      }
}

void Animator::ResetState() {
  values_.clear();
  layers_.clear();
  if (!ctrl_) return;
  // Filled in the controller's order, so one parameter index serves both lists.
  for (auto& p : ctrl_->parameters) values_.push_back(p.defaultValue);
  for (auto& l : ctrl_->layers) {
    LayerState s;
    s.state = l.defaultState;
    s.weight = l.weight;
    layers_.push_back(s);
  }
  ++changeSerial_;
  pendingEnter_ = true;  // enter callbacks run on the first tick, once listeners exist
}

// ---- parameters -----------------------------------------------------------------------------

int Animator::Param(std::string_view name, int kind) const {
  if (!ctrl_) return -1;
  int i = ctrl_->FindParameter(name);
  if (i < 0) {
    // The key holds the controller's path and the parameter but not the object, so animators
    // sharing a controller share the warning.
    world().Service<AnimatorSystem>().WarnOnce(
        "param:" + ctrl_->path + ":" + std::string(name),
        fmt::format("animator '{}': no parameter '{}' in '{}'", object().name(), name, ctrl_->path));
    return -1;
  }
  auto t = static_cast<int>(ctrl_->parameters[i].type);
  bool boolish = t == static_cast<int>(AnimParamType::Bool) || t == static_cast<int>(AnimParamType::Trigger);
  bool wantBoolish = kind == static_cast<int>(AnimParamType::Bool) || kind == static_cast<int>(AnimParamType::Trigger);
  // Bool and Trigger may stand in for each other, as both are stored as 0 or 1. Other types must
  // match exactly: SetFloat on an Int parameter gives -1 and writes nothing.
  if (kind != kAnyKind && t != kind && !(boolish && wantBoolish)) {
    world().Service<AnimatorSystem>().WarnOnce(
        "paramtype:" + ctrl_->path + ":" + std::string(name),
        fmt::format("animator '{}': parameter '{}' of '{}' has another type", object().name(), name, ctrl_->path));
    return -1;
  }
  return i;
}

void Animator::Record(int kind, std::string_view name, float value) const {
  if (!AnimatorSystem::AnyRecording()) return;  // parameters are written every frame, recorded seldom
  auto& sys = world().Service<AnimatorSystem>();
  if (!sys.recording()) return;
  AnimRecord r{static_cast<AnimRecord::Kind>(kind), world().time().frameCount(), object().name(), std::string(name), value, 0, {}};
  sys.Record(std::move(r));
}

void Animator::SetTrigger(std::string_view name) {
  int i = Param(name, static_cast<int>(AnimParamType::Trigger));
  if (i < 0) return;
  // Stays set across ticks until a transition that tests it is taken, or until it is written again
  // or the state is reset.
  values_[i] = 1;
  Record(AnimRecord::SetTrigger, name, 1);
}
void Animator::ResetTrigger(std::string_view name) {
  int i = Param(name, static_cast<int>(AnimParamType::Trigger));
  if (i < 0) return;
  values_[i] = 0;
  Record(AnimRecord::ResetTrigger, name, 0);
}
void Animator::SetBool(std::string_view name, bool v) {
  int i = Param(name, static_cast<int>(AnimParamType::Bool));
  if (i < 0) return;
  values_[i] = v ? 1.0f : 0.0f;
  Record(AnimRecord::SetBool, name, values_[i]);
}
void Animator::SetInteger(std::string_view name, int v) {
  int i = Param(name, static_cast<int>(AnimParamType::Int));
  if (i < 0) return;
  // Stored as a float, which is exact for whole numbers up to 16,777,216; 16,777,217 would read
  // back as 16,777,216.
  values_[i] = static_cast<float>(v);
  Record(AnimRecord::SetInt, name, values_[i]);
}
void Animator::SetFloat(std::string_view name, float v) {
  int i = Param(name, static_cast<int>(AnimParamType::Float));
  if (i < 0) return;
  values_[i] = v;
  Record(AnimRecord::SetFloat, name, v);
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, static_cast<int>(AnimParamType::Bool));
  // A missing or mistyped parameter reads as false, and as 0 in the getters below; HasParameter
  // tells whether the name exists.
  return i >= 0 && values_[i] != 0;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, static_cast<int>(AnimParamType::Int));
  return i >= 0 ? static_cast<int>(values_[i]) : 0;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, static_cast<int>(AnimParamType::Float));
  return i >= 0 ? values_[i] : 0.0f;
}
bool Animator::HasParameter(std::string_view name) const { return ctrl_ && ctrl_->FindParameter(name) >= 0; }

// ---- states ---------------------------------------------------------------------------------

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!ctrl_) return false;
  for (int li = 0; li < layerCount(); ++li) {
    // A negative layer means the first layer that has the state.
    if (layer >= 0 && li != layer) continue;
    int s = ctrl_->layers[li].FindState(state);
    if (s < 0) continue;
    if (pendingEnter_) {
      // Nothing was entered yet: this state is the first one.
      layers_[li].state = s;
      // No callbacks run here: the next tick sends the enter call for this state instead of the
      // default one.
      layers_[li].time = normalizedTime;
      layers_[li].fresh = true;
      return true;
    }
    // A duration of 0 means IsInTransition does not report this change.
    ChangeState(li, s, normalizedTime, 0);
    return true;
  }
  world().Service<AnimatorSystem>().WarnOnce(
      "state:" + ctrl_->path + ":" + std::string(state),
      fmt::format("animator '{}': no state '{}' in '{}'", object().name(), state, ctrl_->path));
  return false;
}

std::string_view Animator::currentStateName(int layer) const {
  if (!ctrl_ || layer < 0 || layer >= layerCount()) return {};
  // The view points into the controller's data, so copy the name if it must outlast a controller
  // swap.
  return ctrl_->layers[layer].states[layers_[layer].state].name;
}
// Without the ctrl_ test an empty name would match the empty view returned when there is no
// controller.
bool Animator::IsInState(std::string_view state, int layer) const { return ctrl_ && currentStateName(layer) == state; }
float Animator::normalizedTime(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].time : 0.0f;
}
bool Animator::IsInTransition(int layer) const {
  // The state switches when the transition starts and only this remainder counts down, so
  // currentStateName already gives the target meanwhile.
  return layer >= 0 && layer < layerCount() && layers_[layer].transitionLeft > 0;
}
bool Animator::HasState(std::string_view state, int layer) const {
  return ctrl_ && layer >= 0 && layer < layerCount() && ctrl_->layers[layer].FindState(state) >= 0;
}

int Animator::GetLayerIndex(std::string_view name) const { return ctrl_ ? ctrl_->FindLayer(name) : -1; }
void Animator::SetLayerWeight(int layer, float weight) {
  // Weight 0 silences the layer's clip events in Tick, but its time and transitions still run.
  if (layer >= 0 && layer < layerCount()) layers_[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::SetLayerWeight(std::string_view name, float weight) {
  int i = GetLayerIndex(name);
  if (i < 0) {
    if (ctrl_)
      world().Service<AnimatorSystem>().WarnOnce("layer:" + ctrl_->path + ":" + std::string(name),
                                                 fmt::format("animator: no layer '{}' in '{}'", name, ctrl_->path));
    return;
  }
  SetLayerWeight(i, weight);
}
float Animator::GetLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[layer].weight : 0.0f;
}

// ---- listeners ------------------------------------------------------------------------------

int Animator::AddStateListener(std::string state, AnimStateCallback onEnter, AnimStateCallback onExit, int layer) {
  int id = nextListener_++;
  // An entry added from inside a listener can be reached by the same Notify pass, which reads the
  // list's size anew at each turn.
  listeners_.push_back(Listener{id, layer, std::move(state),
                                std::make_shared<const ListenerCalls>(ListenerCalls{std::move(onEnter), std::move(onExit)})});
  return id;
}

// Blanks the entry rather than erasing it, because a listener may remove itself or another while
// Notify walks the list by index. Id 0 marks a blank.
void Animator::RemoveStateListener(int id) {
  for (auto& l : listeners_)
    if (l.id == id) {
      l.id = 0;
      l.calls.reset();
    }
}

void Animator::Notify(bool enter, int layer, int state) {
  const AnimState& st = ctrl_->layers[layer].states[state];
  Record(enter ? AnimRecord::Enter : AnimRecord::Exit, st.name, static_cast<float>(layer));
  // On exit this is the time the old state had reached; on enter it is the new state's start time,
  // as ChangeState writes it before the call.
  AnimStateInfo info{layer, st.name, layers_[layer].time};
  auto ctrl = ctrl_;  // a listener may swap the controller
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (listeners_[i].id == 0) continue;
    // A negative layer hears all layers, and an empty state name hears all states.
    if (listeners_[i].layer >= 0 && listeners_[i].layer != layer) continue;
    if (!listeners_[i].state.empty() && listeners_[i].state != st.name) continue;
    const ListenerCalls* calls = listeners_[i].calls.get();
    if (!(enter ? calls->onEnter : calls->onExit)) continue;
    const std::shared_ptr<const ListenerCalls> hold = listeners_[i].calls;  // the entry may move or go meanwhile
    (enter ? hold->onEnter : hold->onExit)(*this, info);
    // After a swap the layer and state passed in no longer describe this animator, so the
    // remaining listeners are not called.
    if (!Alive() || ctrl_ != ctrl) return;
  }
  // Blanked entries are dropped after the loop, since erasing them within it would shift those
  // still to come.
  std::erase_if(listeners_, [](const Listener& l) { return l.id == 0; });
}

void Animator::ChangeState(int layer, int to, float time, float duration) {
  // Remembers this change's own number. If it is 5 and an exit listener calls Play, that nested
  // change makes it 6; the check below then sees the difference and drops the outer change, so the
  // listener's choice stands. The number is shared by all layers.
  uint64_t serial = ++changeSerial_;
  Notify(false, layer, layers_[layer].state);
  if (serial != changeSerial_ || !Alive() || layer >= layerCount()) return;  // a listener moved it on
  LayerState& ls = layers_[layer];
  ls.state = to;
  ls.time = time;
  // Makes the first tick count events lying exactly at the start time.
  ls.fresh = true;
  ls.transitionLeft = duration;
  Notify(true, layer, to);
}

// ---- ticking --------------------------------------------------------------------------------

void Animator::FireEvents(int layer, const AnimState& st, float prev, float cur, bool inclusive) {
  // Time running backwards fires no events.
  if (st.events.empty() || cur < prev) return;
  uint64_t serial = changeSerial_;
  auto fire = [&](const AnimEvent& ev) {
    const auto hold = ctrl_;  // `ev` stays valid even if a handler swaps the controller
    auto& sys = world().Service<AnimatorSystem>();
    if (sys.recording())
      sys.Record(AnimRecord{AnimRecord::Event, world().time().frameCount(), object().name(), ev.name, ev.floatValue,
                            ev.intValue, ev.stringValue});
    MessageArg arg;
    arg.intValue = ev.intValue;
    arg.floatValue = ev.floatValue;
    if (!ev.stringValue.empty()) arg.stringValue = ev.stringValue;
    arg.object = this;
    if (!object().SendMessage(ev.name, arg))
      sys.WarnOnce("event:" + ctrl_->path + ":" + ev.name,
                   fmt::format("animator '{}': event '{}' of '{}' has no receiver", object().name(), ev.name, ctrl_->path));
    // False ends the pass: the object is gone or the state has changed, so the later events of
    // this state no longer apply.
    return Alive() && serial == changeSerial_;
  };
  // The window leaves out its start and includes its end, so neighbouring ticks do not both fire
  // an event. One at 0.5 fires in the tick from 0.4 to 0.5, not in that from 0.5 to 0.6. In a
  // fresh state the start counts too, or an event at 0 would be lost.
  auto due = [&](float at) { return (inclusive ? at + kEps >= prev : at > prev + kEps) && at <= cur + kEps; };
  (void)layer;
  if (!st.loop) {
    for (const auto& ev : st.events)
      if (due(ev.time) && !fire(ev)) return;
    return;
  }
  // A looping state's time is not wrapped: 2.25 is a quarter into the third loop. From 0.9 to 2.1,
  // loops 0 to 2 are searched, and an event at 0.5 is tried at 0.5, 1.5 and 2.5; only 1.5 lies in
  // the window.
  long k0 = std::max(0L, static_cast<long>(std::floor(prev - kEps)));
  long k1 = static_cast<long>(std::floor(cur + kEps));
  // Keeps the latest loops and drops older ones: from 0 to 100 the search starts at loop 36.
  if (k1 - k0 > kMaxLoopsPerTick) k0 = k1 - kMaxLoopsPerTick;
  for (long k = k0; k <= k1; ++k)
    for (const auto& ev : st.events) {
      float at = static_cast<float>(k) + ev.time;
      if (due(at) && !fire(ev)) return;
    }
}

bool Animator::ConditionsHold(const AnimTransition& t) const {
  // A transition without conditions holds at once, which leaves its exit time, if it has one, to
  // decide.
  for (const auto& c : t.conditions) {
    float v = values_[c.parameter];
    switch (c.op) {
      case AnimConditionOp::If: if (v == 0) return false; break;
      case AnimConditionOp::IfNot: if (v != 0) return false; break;
      case AnimConditionOp::Greater: if (!(v > c.value)) return false; break;
      case AnimConditionOp::Less: if (!(v < c.value)) return false; break;
      // Compared as whole numbers, so a float value of 2.4 equals 2.
      case AnimConditionOp::Equals: if (std::lround(v) != std::lround(c.value)) return false; break;
      case AnimConditionOp::NotEquals: if (std::lround(v) == std::lround(c.value)) return false; break;
    }
  }
  return true;
}

bool Animator::EvaluateTransitions(int layer, float prev, float cur) {
  const AnimLayer& l = ctrl_->layers[layer];
  LayerState& ls = layers_[layer];
  const AnimState& st = l.states[ls.state];
  // The controller's order is the priority: the first transition that passes is taken and the rest
  // wait for a later tick.
  for (const auto& t : l.transitions) {
    if (t.from >= 0 && t.from != ls.state) continue;
    // A negative `from` means any state. Without this test such a transition would restart its own
    // target on each tick its conditions hold.
    if (t.from < 0 && t.to == ls.state && !t.canTransitionToSelf) continue;
    if (t.hasExitTime) {
      bool reached;
      if (!st.loop || t.exitTime >= 1) {
        // Compared with the total time, so it stays reached afterwards. In a looping state an exit
        // time of 2.5 is met halfway through the third loop.
        reached = cur + kEps >= t.exitTime;
      } else {
        // Each loop passes the exit time once; missed then, wait for the next loop.
        float at = std::floor(cur) + t.exitTime;
        // Steps back to the previous loop's exit point if this loop's is still ahead. With exit
        // time 0.9 and a tick from 1.85 to 2.05, 2.9 becomes 1.9, which was passed in this tick.
        if (at > cur + kEps) at -= 1;
        reached = at > prev && at <= cur + kEps;
      }
      if (!reached) continue;
    }
    if (!ConditionsHold(t)) continue;
    // Triggers are used up only once the whole transition passes, and before ChangeState, so one
    // that a listener sets again is kept.
    for (const auto& c : t.conditions)
      if (ctrl_->parameters[c.parameter].type == AnimParamType::Trigger) values_[c.parameter] = 0;
    // A listener may swap the controller in this call, so `t`, `st` and `ls` must not be read
    // after it.
    ChangeState(layer, t.to, t.offset, t.duration);
    return true;
  }
  return false;
}

void Animator::Tick(float dt) {
  if (!ctrl_) return;
  // Nothing here holds the controller: the calls that can swap it (listeners, events) hold
  // it themselves, and a swap changes the serial, after which no state of it is read.
  if (pendingEnter_) {
    // Cleared before the calls, so a listener's Play makes a real state change and a controller
    // swap can set it again.
    pendingEnter_ = false;
    uint64_t serial = changeSerial_;
    for (int li = 0; li < layerCount(); ++li) {
      Notify(true, li, layers_[li].state);
      if (!Alive() || serial != changeSerial_) return;
    }
  }
  for (int li = 0; li < layerCount(); ++li) {
    LayerState& ls = layers_[li];
    const AnimState& st = ctrl_->layers[li].states[ls.state];
    float spd = st.speed * speed_;
    if (st.speedParameter >= 0) spd *= values_[st.speedParameter];
    const float prev = ls.time;
    float cur = prev;
    // Length turns time into a share of the clip: a 2 s clip at speed 1.5 moves by 0.075 in 0.1 s.
    if (st.length > 0) cur = prev + dt * spd / st.length;
    else if (dt * spd > 0) cur = st.loop ? prev : 1.0f;  // a clip of no length is over at once
    // Holds a finished clip at 1. A state started beyond that, say at 1.5, stays there instead of
    // being pulled back, which would look like backward play.
    if (!st.loop) cur = std::clamp(cur, 0.0f, std::max(1.0f, prev));
    if (ls.transitionLeft > 0) ls.transitionLeft = std::max(0.0f, ls.transitionLeft - dt);
    // Stored before events and transitions, so their handlers read the new time.
    ls.time = cur;
    const bool inclusive = ls.fresh;
    // Cleared before events fire, so a state entered by a handler keeps its own fresh mark for the
    // next tick.
    ls.fresh = false;
    uint64_t serial = changeSerial_;
    if (ls.weight > 0) {
      FireEvents(li, st, prev, cur, inclusive);
      if (!Alive() || !ctrl_ || li >= layerCount()) return;
      // `st` and `cur` may belong to a state already left, so transitions are not judged with
      // them.
      if (serial != changeSerial_) continue;  // an event handler changed the state
    }
    // The nudge lets an exit time equal to the start time count as passed on a state's first tick.
    EvaluateTransitions(li, inclusive ? prev - kEps : prev, cur);
    // Transition listeners can destroy the object or change the controller, so this is checked
    // before the next layer is touched.
    if (!Alive() || !ctrl_ || li >= layerCount()) return;
  }
}

}  // namespace engine
