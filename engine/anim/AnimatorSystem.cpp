/*
 * Ticks the registered animators once per frame in the Animators phase, each on scaled or unscaled
 * time as it asks, and hands out parsed controllers from a cache keyed by path. Registration
 * changes the same list that the tick loop walks, so removal during the loop only empties an
 * entry, and the list is compacted once the loop is over. Recording is a switch per system, with a
 * count shared by all systems.
 */
#include "engine/anim/AnimatorSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <algorithm>

namespace engine {

std::atomic<int> AnimatorSystem::recordingSystems_{0};

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
  world_.Subscribe(Phase::Animators, this);
  animators_.reserve(64);
}

// Gives back this system's share of the static count, which would otherwise keep AnyRecording()
// true after it is gone.
AnimatorSystem::~AnimatorSystem() { SetRecording(false); }

void AnimatorSystem::SetRecording(bool on) {
  // Only a real change moves the count: on, on, off adds 1, 0 and -1.
  if (on != recording_) recordingSystems_ += on ? 1 : -1;
  recording_ = on;
}

std::shared_ptr<const AnimatorController> AnimatorSystem::Load(std::string_view path) {
  if (auto it = cache_.find(path); it != cache_.end()) return it->second;
  std::shared_ptr<const AnimatorController> c;
  if (auto json = world_.resources().LoadJson(path)) {
    std::vector<std::string> errors;
    std::string file = world_.resources().ResolveFile(path);
    c = AnimatorController::Parse(*json, file.empty() ? std::string(path) : file, errors);
    for (auto& e : errors) world_.resources().ReportError("animator controller " + e);
    if (c) std::const_pointer_cast<AnimatorController>(c)->path = std::string(path);
  } else if (!world_.resources().Exists(path)) {
    world_.resources().ReportError("animator controller '" + std::string(path) + "' not found");
  }  // else the file's own error is reported already
  // A failed load is cached as nullptr too, so the path is neither read nor reported again.
  cache_.emplace(std::string(path), c);
  return c;
}

void AnimatorSystem::Record(AnimRecord r) {
  if (recording_) records_.push_back(std::move(r));
}

void AnimatorSystem::WarnOnce(const std::string& key, std::string_view text) {
  if (warned_.insert(key).second) Log::Warn("{}", text);
}

void AnimatorSystem::Register(Animator* a) {
  for (auto& r : animators_)
    if (r.Get() == a) return;
  animators_.emplace_back(a);
}

void AnimatorSystem::Unregister(Animator* a) {
  for (auto& r : animators_)
    if (r.Get() == a) {
      r.Reset();
      holes_ = true;
    }
  // Erasing while OnPhase walks the list would shift entries under its index and shrink the list
  // below its saved count.
  if (!iterating_ && holes_) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return r.IsNone(); });
    holes_ = false;
  }
}

void AnimatorSystem::OnPhase(Phase phase, float dt) {
  if (phase != Phase::Animators) return;
  const float unscaled = world_.time().unscaledDeltaTime();
  iterating_ = true;
  // Animators registered by a Tick land beyond n and first tick next frame. Indexing stays valid
  // even if that append reallocates the list.
  const size_t n = animators_.size();
  // Animators lie all over the heap: fetch one a few places ahead while this one ticks.
  constexpr size_t kAhead = 4;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n)
      if (const Animator* next = animators_[i + kAhead].Get())
        for (size_t at = 0; at < sizeof(Animator); at += 64) __builtin_prefetch(reinterpret_cast<const char*>(next) + at);
    Animator* a = animators_[i].Get();
    if (!a) {
      holes_ = true;
      continue;
    }
    if (!a->isActiveAndEnabled()) continue;
    a->Tick(a->runsUnscaled() ? unscaled : dt);
  }
  iterating_ = false;
  if (holes_) {
    std::erase_if(animators_, [](const Ref<Animator>& r) { return r.IsNone(); });
    holes_ = false;
  }
}

}  // namespace engine
