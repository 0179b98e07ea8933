#pragma once
// Runs the world's sequences: resumes each one when its wait is over, in start order.
#include "engine/core/Sequence.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class World;
struct Life;

// Nested sequences, innermost last; the usual few fit in place.
class SequenceStack {
 public:
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  Co::Handle& back() { return At(size_ - 1); }
  const Co::Handle& back() const { return size_ - 1 < kInPlace ? inPlace_[size_ - 1] : spill_[size_ - 1 - kInPlace]; }
  void push_back(Co::Handle h) {
    if (size_ < kInPlace) inPlace_[size_] = h;
    else spill_.push_back(h);
    ++size_;
  }
  void pop_back() {
    if (--size_ >= kInPlace) spill_.pop_back();
  }

 private:
  static constexpr std::size_t kInPlace = 4;
  Co::Handle& At(std::size_t i) { return i < kInPlace ? inPlace_[i] : spill_[i - kInPlace]; }
  Co::Handle inPlace_[kInPlace];
  std::vector<Co::Handle> spill_;
  std::size_t size_ = 0;
};

struct SequenceState {
  Component* owner = nullptr;
  std::shared_ptr<Life> ownerLife;
  SequenceStack stack;  // the top one is waiting
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
  ~SequenceState();
  void DestroyFrames();
};

class SequenceScheduler {
 public:
  explicit SequenceScheduler(World& world) : world_(world) {}
  ~SequenceScheduler();

  SequenceHandle Start(Component* owner, Co co);
  void Stop(const std::shared_ptr<SequenceState>& s);
  void StopAllOf(Component* owner);

  void TickFrame();       // after Update: frames, seconds, conditions, loads
  void TickFixedStep();   // after each physics step
  void TickEndOfFrame();  // after LateUpdate

  World& world() { return world_; }
  uint64_t endOfFramePass() const { return eofPass_; }
  size_t runningCount() const;

 private:
  enum class Pass { Frame, Fixed, EndOfFrame };
  void Tick(Pass pass);
  bool Ready(const SequenceState& s, Pass pass) const;
  void Resume(const std::shared_ptr<SequenceState>& s);
  void Compact();

  World& world_;
  std::vector<std::shared_ptr<SequenceState>> list_;
  int iterating_ = 0;
  uint64_t eofPass_ = 0;
};

}  // namespace engine
