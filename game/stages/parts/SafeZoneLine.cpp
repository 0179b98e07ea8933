/*
 * Lights a rest part's line through an animator flag and an object, either of which may be
 * missing; LevelPart calls Active when the part activates and Disable when it closes, and a
 * repeated call only sets the same state again.
 */
#include "game/stages/parts/SafeZoneLine.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"

namespace game {

static const bool kSafeZoneLineReg = engine::RegisterComponent<SafeZoneLine>("SafeZoneLine");

void SafeZoneLine::Fields(engine::FieldList<SafeZoneLine>& f) { f.Field("lineGo", &SafeZoneLine::lineGo); }

void SafeZoneLine::Awake() { animator = GetComponent<engine::Animator>(); }

void SafeZoneLine::Active() {
  if (engine::Animator* a = animator.Get()) a->SetBool("Active", true);
  if (engine::SceneObject* line = lineGo.Get()) line->SetActive(true);
}

void SafeZoneLine::Disable() {
  if (engine::Animator* a = animator.Get()) a->SetBool("Active", false);
  if (engine::SceneObject* line = lineGo.Get()) line->SetActive(false);
}

}  // namespace game
