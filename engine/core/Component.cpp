/*
 * Switches components on and off and ties their hooks and sequences to that state. The live_ flag
 * joins the two halves: SetEnabled flips it, and StartSequence refuses to run without it.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::name() const { return object_->name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (destroyed()) return;
  if (!awake_) return;  // the first activation of the object handles it
  World& w = world();
  if (enabled && object_->activeInHierarchy() && !live_) {
    // Set before OnEnable so that the hook can already start sequences. Turning off clears it
    // first too, so a sequence started from OnDisable is refused instead of outliving the stop
    // just above it.
    live_ = true;
    w.RegisterHooks(this);
    OnEnable();
    if (!started_) w.QueueStart(this);
  } else if (!enabled && live_) {
    live_ = false;
    w.UnregisterHooks(this);
    w.scheduler().StopAllOf(this);
    OnDisable();
  }
}

SequenceHandle Component::StartSequence(Co co) {
  if (!live_ || destroyed()) {
    Log::Error("cannot start a sequence on '{}': the component is inactive", object_ ? object_->name() : "?");
    return {};
  }
  return world().scheduler().Start(this, std::move(co));
}

void Component::StopSequence(SequenceHandle& handle) { handle.Stop(); }

void Component::StopAllSequences() { world().scheduler().StopAllOf(this); }

void Component::RegisterMessage(std::string name, MessageHandler handler) {
  messages_.emplace_back(std::move(name), std::move(handler));
}

}  // namespace engine
