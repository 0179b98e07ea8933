#pragma once
// Drives every enabled Animator in the Animators phase of the frame (after tweens, before
// LateUpdate), caches parsed controllers by resource path, and keeps an optional recording
// of parameter writes, state changes and fired events for tests and the headless log.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

struct AnimRecord {
  enum Kind { SetTrigger, ResetTrigger, SetBool, SetInt, SetFloat, Event, Enter, Exit };
  Kind kind;
  uint64_t frame;      // world frame count
  std::string object;  // the animator's object name
  std::string name;    // parameter, event or state name
  float value = 0;     // parameter value; event float argument; layer for Enter/Exit
  int intValue = 0;    // event int argument
  std::string text;    // event string argument
};

class AnimatorSystem : public WorldService {
 public:
  explicit AnimatorSystem(World& world);
  ~AnimatorSystem() override;

  // nullptr when the controller is missing or unusable (reported once per path).
  std::shared_ptr<const AnimatorController> Load(std::string_view path);

  void SetRecording(bool on);
  bool recording() const { return recording_; }
  // Whether any world records: animators ask this before looking for their own system.
  static bool AnyRecording() { return recordingSystems_.load(std::memory_order_relaxed) > 0; }
  const std::vector<AnimRecord>& records() const { return records_; }
  void ClearRecords() { records_.clear(); }
  void Record(AnimRecord r);

  // Warns once per key (events nobody listens to, unknown parameters).
  void WarnOnce(const std::string& key, std::string_view text);

  void Register(Animator* a);
  void Unregister(Animator* a);
  void OnPhase(Phase phase, float dt) override;

 private:
  World& world_;
  std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache_;
  std::vector<Ref<Animator>> animators_;
  std::vector<AnimRecord> records_;
  std::set<std::string, std::less<>> warned_;
  static std::atomic<int> recordingSystems_;
  bool recording_ = false;
  bool iterating_ = false;
  bool holes_ = false;
};

}  // namespace engine
