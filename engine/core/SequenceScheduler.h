#pragma once
// Runs the world's sequences: resumes each one when its wait is over, in start order.
#include "engine/core/Sequence.h"

#include <memory>
#include <vector>

namespace engine {

class Component;
class World;
struct Life;

struct SequenceState {
  Component* owner = nullptr;
  std::shared_ptr<Life> ownerLife;
  std::vector<Co::Handle> stack;  // nested sequences; the top one is waiting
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
