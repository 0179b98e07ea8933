/*
 * Holds the time scale at 0 between Begin and End and remembers what to put back. The saved values
 * live in per-world storage. While the pause is in force, Defer overwrites them instead of letting
 * the caller change the clock, so the last request wins at End.
 */
#include "game/framework/ads/AdTimePause.h"

#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct State {
  bool inForce = false;
  float savedScale = 1;
  bool hasFixed = false;
  float savedFixed = 0.02f;
};
}  // namespace

void AdTimePause::Begin(engine::World& world) {
  State& s = WorldStatics::For<State>(world);
  if (!s.inForce) {
    s.savedScale = world.time().timeScale();
    // Forgets any older fixed-step request, so End applies one only if Defer was called during
    // this pause.
    s.hasFixed = false;
    s.inForce = true;
  }
  world.time().SetTimeScale(0);
}

void AdTimePause::End(engine::World& world) {
  State& s = WorldStatics::For<State>(world);
  s.inForce = false;
  world.time().SetTimeScale(s.savedScale);
  if (s.hasFixed) world.time().SetFixedDeltaTime(s.savedFixed);
  s.hasFixed = false;
}

bool AdTimePause::InForce() {
  const State* s = WorldStatics::Current<State>();
  return s && s->inForce;
}

float AdTimePause::SavedTimeScale() {
  const State* s = WorldStatics::Current<State>();
  return s ? s->savedScale : 1.f;
}

// For example, Begin at scale 1 saves 1; Defer(0.5, 0.01) then answers true, and End sets scale
// 0.5 and step 0.01. A negative scale is kept as 0.
bool AdTimePause::Defer(float timeScale, float fixedDeltaTime) {
  State* s = WorldStatics::Current<State>();
  if (!s || !s->inForce) return false;
  s->savedScale = timeScale < 0 ? 0 : timeScale;
  s->hasFixed = true;
  s->savedFixed = fixedDeltaTime;
  return true;
}

}  // namespace game
