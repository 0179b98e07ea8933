#pragma once
// The world's tween manager: owns every tween, advances scaled and real tweens in the
// Tweens phase of the frame and physics-step tweens in each fixed step. Tweens live in a
// pool of reused records, so running tweens allocate nothing per frame.
//
// A tween starts counting in the pass after the one it was made in (made during frame N,
// it first advances in frame N+1, by that frame's time), like the sequence waits.
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

struct TweenData;

class TweenManager : public WorldService {
 public:
  explicit TweenManager(World& world);
  ~TweenManager() override;

  World& world() { return world_; }

  // Counts of live (not yet killed) top-level tweens and of pool records.
  int activeCount() const;
  int poolSize() const { return static_cast<int>(pool_.size()); }

  int KillById(std::string_view id, bool complete = false);
  int CompleteById(std::string_view id);
  int KillTarget(const Object* key, bool complete = false);
  int CompleteTarget(const Object* key);
  bool IsTweening(const Object* key) const;
  void KillAll();

  void OnPhase(Phase phase, float dt) override;

  // --- used by Tween ------------------------------------------------------------------
  TweenData* Get(uint32_t index, uint32_t gen);
  const TweenData* Get(uint32_t index, uint32_t gen) const;
  Tween Create(int kind);
  TweenData& Data(const Tween& t) { return *pool_[t.index_]; }
  uint32_t NextSeed() { return ++seedCounter_ * 2654435761u; }
  void Kill(TweenData& d, bool complete);
  void Complete(TweenData& d);
  void Restart(TweenData& d, bool includeDelay);
  void Adopt(TweenData& sequence, uint32_t childIndex, float at);
  uint32_t IndexOf(const Tween& t) const { return t.index_; }

 private:
  void Advance(TweenClock clock, double dt);
  // Moves `d` to `time` (seconds since its start, delay included); answers false once
  // the tween is finished.
  bool Goto(TweenData& d, double time, bool fireCallbacks);
  void ApplyAt(TweenData& d, float t, float eased);
  void CaptureStart(TweenData& d);
  void Release(uint32_t index);
  bool TargetGone(const TweenData& d) const;
  double TotalTime(const TweenData& d) const;

  World& world_;
  std::vector<std::unique_ptr<TweenData>> pool_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;  // top-level tweens, in creation order
  uint32_t seedCounter_ = 0;
  int updating_ = 0;
};

}  // namespace engine
