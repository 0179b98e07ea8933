#pragma once
// Where code built later plugs into code built earlier: the earlier side declares a small
// interface, the later side's component registers itself when it is created, and callers
// reach the live one of the current world (none: they skip the step or use a do-nothing
// stand-in). A registered component that is destroyed reads as none at once.
//
//   SeamSlot<IControlPanel>::Register(this);            // in ControlPanel::Awake
//   if (IControlPanel* p = SeamSlot<IControlPanel>::Get()) p->HideQuitButton();
#include "engine/core/Ref.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

template <class I>
class SeamSlot {
 public:
  // The implementer must be a component, so that its handle goes none when it is destroyed.
  static void Register(I* implementer) {
    if (State* s = WorldStatics::Current<State>()) s->live = implementer;
  }
  // Forgets `implementer` if it is the registered one (a component going away early).
  static void Unregister(I* implementer) {
    if (State* s = WorldStatics::Current<State>())
      if (s->live.Get() == implementer) s->live.Reset();
  }
  static I* Get() {
    State* s = WorldStatics::Current<State>();
    return s ? s->live.Get() : nullptr;
  }
  // The registered one, else `standIn` (an implementation whose operations do nothing).
  static I& GetOr(I& standIn) {
    I* live = Get();
    return live ? *live : standIn;
  }

 private:
  struct State {
    engine::Ref<I> live;
  };
};

}  // namespace game
