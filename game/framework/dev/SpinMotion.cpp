/*
 * Scales each frame's turn by the frame's length: 90 degrees per second over 0.02 s gives 1.8.
 */
#include "game/framework/dev/SpinMotion.h"

#include "engine/core/World.h"

namespace game {

static const bool kSpinMotionReg = engine::RegisterComponent<SpinMotion>("SpinMotion");

void SpinMotion::Update() {
  transform().Rotate(engine::Vec3(0, degreesPerSecond * world().time().deltaTime(), 0), engine::Space::Self);
}

}  // namespace game
