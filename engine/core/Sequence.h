#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Co Blink() {
//     for (;;) { Toggle(); co_await Wait::Seconds(0.5f); }
//   }
//   handle = StartSequence(Blink());
//
// The body runs synchronously up to its first wait. A sequence stops when its owner is
// disabled or destroyed, or when stopped by handle. `co_await` on another Co runs it as a
// nested step and continues when it has finished.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <variant>

namespace engine {

class AsyncOperation;
struct SequenceState;

namespace wait {
struct NextFrame {};
struct EndOfFrame {};
struct NextFixedStep {};
struct Seconds { double seconds; };      // scaled time
struct RealSeconds { double seconds; };  // unscaled real time
struct Until { std::function<bool()> condition; };
struct Load { std::shared_ptr<AsyncOperation> operation; };
}  // namespace wait

// Convenience spellings: co_await Wait::Seconds(1.f);
struct Wait {
  static wait::NextFrame Frame() { return {}; }
  static wait::EndOfFrame EndOfFrame() { return {}; }
  static wait::NextFixedStep FixedStep() { return {}; }
  static wait::Seconds Seconds(double s) { return {s}; }
  static wait::RealSeconds RealSeconds(double s) { return {s}; }
  static wait::Until Until(std::function<bool()> c) { return {std::move(c)}; }
  static wait::Until While(std::function<bool()> c) {
    return {[c = std::move(c)] { return !c(); }};
  }
  static wait::Load Load(std::shared_ptr<AsyncOperation> op) { return {std::move(op)}; }
};

class Co {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct WaitState {
    enum class Kind { None, Frame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until, Load, Child } kind = Kind::None;
    double until = 0;           // target time for Seconds / RealSeconds
    uint64_t stamp = 0;         // frame or fixed-step count when the wait began
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
  };

  template <class W>
  struct Awaiter {
    promise_type* promise;
    W w;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
  };
  struct ChildAwaiter {
    promise_type* promise;
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    bool await_suspend(std::coroutine_handle<>) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    SequenceState* state = nullptr;
    WaitState wait;
    std::exception_ptr error;

    // Frames come from the block pool: flashes and shots start sequences many times a second.
    static void* operator new(std::size_t bytes);
    static void operator delete(void* frame, std::size_t bytes) noexcept;

    Co get_return_object() { return Co(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    template <class W>
    Awaiter<W> await_transform(W w) { return Awaiter<W>{this, std::move(w)}; }
    ChildAwaiter await_transform(Co&& child);
  };

  Co() = default;
  explicit Co(Handle h) : h_(h) {}
  Co(Co&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Co& operator=(Co&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = o.h_;
      o.h_ = nullptr;
    }
    return *this;
  }
  Co(const Co&) = delete;
  ~Co() {
    if (h_) h_.destroy();
  }
  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_ = nullptr;
};

// Handle to a started sequence; stays valid (and reports not running) after it ends.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceState> s) : state_(std::move(s)) {}
  bool IsRunning() const;
  // Stops the sequence if it is still running.
  void Stop();
  bool operator==(const SequenceHandle& o) const { return !state_.owner_before(o.state_) && !o.state_.owner_before(state_); }

 private:
  std::weak_ptr<SequenceState> state_;
};

// Set each wait on the promise; the scheduler reads it.
void SetWait(Co::promise_type& p, const wait::NextFrame&);
void SetWait(Co::promise_type& p, const wait::EndOfFrame&);
void SetWait(Co::promise_type& p, const wait::NextFixedStep&);
void SetWait(Co::promise_type& p, const wait::Seconds&);
void SetWait(Co::promise_type& p, const wait::RealSeconds&);
void SetWait(Co::promise_type& p, wait::Until&&);
void SetWait(Co::promise_type& p, wait::Load&&);

template <class W>
void Co::Awaiter<W>::await_suspend(std::coroutine_handle<>) noexcept {
  SetWait(*promise, std::move(w));
}

}  // namespace engine
