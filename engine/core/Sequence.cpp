/*
 * Runs coroutines owned by components. Start takes over the coroutine frame and resumes it up to
 * its first wait, which SetWait records in the promise. The frame, fixed-step and end-of-frame
 * ticks then test the wait of the innermost coroutine with Ready and continue it through Resume.
 * Nested coroutines form a stack in SequenceState, which owns their frames. A stop during
 * execution only sets stopRequested, and the frames are destroyed once control is back in the
 * scheduler.
 */
#include "engine/core/Sequence.h"

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

namespace {
// state is set before a frame first runs, by Start for the outermost coroutine and by ChildAwaiter
// for nested ones.
World& WorldOf(Co::promise_type& p) { return p.state->owner->world(); }
}  // namespace

// Resetting the whole wait also releases a condition or operation left from the previous one.
// Ready needs a frame count above the stamp, so a wait begun in frame 10 ends in frame 11 at the
// earliest.
void SetWait(Co::promise_type& p, const wait::NextFrame&) {
  p.wait = {};
  p.wait.kind = Co::WaitState::Kind::Frame;
  p.wait.stamp = WorldOf(p).time().frameCount();
}
void SetWait(Co::promise_type& p, const wait::EndOfFrame&) {
  p.wait = {};
  p.wait.kind = Co::WaitState::Kind::EndOfFrame;
  // Stamped with the pass count, not the frame. A wait begun before pass 5 holds stamp 4 and ends
  // in that pass; one begun during it holds 5 and lasts until pass 6.
  p.wait.stamp = WorldOf(p).scheduler().endOfFramePass();
}
void SetWait(Co::promise_type& p, const wait::NextFixedStep&) {
  p.wait = {};
  p.wait.kind = Co::WaitState::Kind::FixedStep;
  p.wait.stamp = WorldOf(p).time().fixedStepCount();
}
void SetWait(Co::promise_type& p, const wait::Seconds& w) {
  p.wait = {};
  p.wait.kind = Co::WaitState::Kind::Seconds;
  p.wait.stamp = WorldOf(p).time().frameCount();
  // At time 2.0 a wait of 0.5 ends at 2.5. Zero or negative seconds still wait for the next frame
  // because of the stamp.
  p.wait.until = WorldOf(p).time().time() + w.seconds;
}
void SetWait(Co::promise_type& p, const wait::RealSeconds& w) {
  p.wait = {};
  p.wait.kind = Co::WaitState::Kind::RealSeconds;
  p.wait.stamp = WorldOf(p).time().frameCount();
  p.wait.until = WorldOf(p).time().realtimeSinceStartup() + w.seconds;
}
void SetWait(Co::promise_type& p, wait::Until&& w) {
  p.wait = {};
  p.wait.kind = Co::WaitState::Kind::Until;
  p.wait.stamp = WorldOf(p).time().frameCount();
  p.wait.condition = std::move(w.condition);
}
void SetWait(Co::promise_type& p, wait::Load&& w) {
  p.wait = {};
  p.wait.kind = Co::WaitState::Kind::Load;
  p.wait.stamp = WorldOf(p).time().frameCount();
  p.wait.operation = std::move(w.operation);
}

void* Co::promise_type::operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
void Co::promise_type::operator delete(void* frame, std::size_t bytes) noexcept { BlockPool::Free(frame, bytes); }

Co::ChildAwaiter Co::promise_type::await_transform(Co&& child) {
  return ChildAwaiter{this, child.Release()};
}

// Puts the child on top of the stack and keeps the parent suspended. Resume sees the new top and
// runs the child in the same call.
bool Co::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
  promise->wait = {};
  promise->wait.kind = WaitState::Kind::Child;
  child.promise().state = promise->state;
  promise->state->stack.push_back(child);
  child = nullptr;  // owned by the stack now
  return true;
}

SequenceState::~SequenceState() { DestroyFrames(); }

// Frames go innermost first, because a child may refer to locals of its parent. Each is popped
// before it is destroyed, so destructors that get back here do not meet it again.
void SequenceState::DestroyFrames() {
  while (!stack.empty()) {
    Co::Handle h = stack.back();
    stack.pop_back();
    h.destroy();
  }
  finished = true;
}

bool SequenceHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->finished && !s->stopRequested;
}

void SequenceHandle::Stop() {
  auto s = state_.lock();
  if (!s || s->finished || !s->owner) return;
  s->owner->world().scheduler().Stop(s);
}

SequenceScheduler::~SequenceScheduler() {
  for (auto& s : list_) s->DestroyFrames();
}

SequenceHandle SequenceScheduler::Start(Component* owner, Co co) {
  Co::Handle h = co.Release();
  if (!h) return {};
  auto s = std::allocate_shared<SequenceState>(PoolAllocator<SequenceState>{});
  s->owner = owner;
  // Lets Tick learn that the owner has died without touching the owner itself.
  s->ownerLife = owner->life();
  h.promise().state = s.get();
  s->stack.push_back(h);
  list_.push_back(s);
  // Drop the owner's finished ones first: a long-lived owner may start thousands.
  std::erase_if(owner->sequences_, [](const std::weak_ptr<SequenceState>& w) {
    auto live = w.lock();
    return !live || live->finished;
  });
  // Listed with the owner before the first Resume, so a body that disables its owner at once is
  // found by StopAllOf.
  owner->sequences_.push_back(s);
  Resume(s);
  return SequenceHandle(s);
}

void SequenceScheduler::Stop(const std::shared_ptr<SequenceState>& s) {
  if (s->finished) return;
  // A running coroutine cannot destroy its own frame; Resume or Tick does it after control
  // returns.
  if (s->running) {
    s->stopRequested = true;
    return;
  }
  s->DestroyFrames();
}

void SequenceScheduler::StopAllOf(Component* owner) {
  // Taken out first, since destroying frames runs destructors that may start new sequences on this
  // owner.
  auto seqs = std::move(owner->sequences_);
  owner->sequences_.clear();
  for (auto& w : seqs)
    if (auto s = w.lock()) Stop(s);
  // Keep the list's storage for the owner's next sequences (unless a stop started one).
  if (owner->sequences_.empty()) {
    seqs.clear();
    owner->sequences_ = std::move(seqs);
  }
}

// Loops until the top coroutine suspends on a wait of its own. If A awaits B, B is pushed and runs
// next; when B finishes it is popped and A continues without losing a frame.
void SequenceScheduler::Resume(const std::shared_ptr<SequenceState>& s) {
  s->running = true;
  while (!s->stack.empty() && !s->stopRequested) {
    Co::Handle h = s->stack.back();
    h.resume();
    if (s->stopRequested) break;
    if (h.done()) {
      // Copied out because the promise dies with the frame.
      std::exception_ptr err = h.promise().error;
      s->stack.pop_back();
      h.destroy();
      if (err) {
        try {
          std::rethrow_exception(err);
        } catch (const std::exception& e) {
          Log::Error("sequence on '{}' stopped by an exception: {}", s->owner->name(), e.what());
        } catch (...) {
          Log::Error("sequence on '{}' stopped by an exception", s->owner->name());
        }
        // An exception ends the whole stack; it is not passed on to the awaiting parent.
        s->stopRequested = true;
        break;
      }
      continue;  // the parent resumes at once
    }
    if (s->stack.back() != h) continue;  // a nested sequence was pushed: run it now
    break;
  }
  s->running = false;
  if (s->stopRequested || s->stack.empty()) s->DestroyFrames();
}

// The slack of 1e-9 absorbs rounding in the clock: 2.4999999999 already satisfies a target of 2.5.
// An empty condition or operation counts as fulfilled once the frame has advanced.
bool SequenceScheduler::Ready(const SequenceState& s, Pass pass) const {
  using K = Co::WaitState::Kind;
  const auto& w = s.stack.back().promise().wait;
  const Time& t = world_.time();
  switch (pass) {
    case Pass::Fixed:
      return w.kind == K::FixedStep && t.fixedStepCount() > w.stamp;
    case Pass::EndOfFrame:
      return w.kind == K::EndOfFrame && eofPass_ > w.stamp;
    case Pass::Frame:
      if (t.frameCount() <= w.stamp) return false;
      switch (w.kind) {
        case K::Frame: return true;
        case K::Seconds: return t.time() + 1e-9 >= w.until;
        case K::RealSeconds: return t.realtimeSinceStartup() + 1e-9 >= w.until;
        case K::Until: return !w.condition || w.condition();
        case K::Load: return !w.operation || w.operation->isDone();
        default: return false;
      }
  }
  return false;
}

void SequenceScheduler::Tick(Pass pass) {
  ++iterating_;
  // Sequences started during this pass land beyond n and are first tested in a later one. Compact
  // does nothing while iterating_ is above zero, so indices stay valid even if ticks nest.
  size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, because a resumed body may start a sequence and make list_
    // reallocate.
    std::shared_ptr<SequenceState> s = list_[i];
    if (s->finished || s->stack.empty()) continue;
    if (!s->ownerLife->alive) {
      s->DestroyFrames();
      continue;
    }
    // A wait condition may stop its own sequence: hold the frames until it has returned.
    s->running = true;
    bool ready = Ready(*s, pass);
    s->running = false;
    if (s->stopRequested) {
      s->DestroyFrames();
      continue;
    }
    if (ready) Resume(s);
  }
  --iterating_;
  Compact();
}

void SequenceScheduler::Compact() {
  if (iterating_) return;
  std::erase_if(list_, [](const auto& s) { return s->finished; });
}

void SequenceScheduler::TickFrame() { Tick(Pass::Frame); }
void SequenceScheduler::TickFixedStep() { Tick(Pass::Fixed); }
void SequenceScheduler::TickEndOfFrame() {
  // Must rise before the tick, or waits stamped since the last pass would not be ready.
  ++eofPass_;
  Tick(Pass::EndOfFrame);
}

size_t SequenceScheduler::runningCount() const {
  // Finished entries can remain in list_ until the next Compact, so they are left out here.
  return static_cast<size_t>(std::count_if(list_.begin(), list_.end(), [](auto& s) { return !s->finished; }));
}

}  // namespace engine
