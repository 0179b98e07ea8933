/*
 * Switches the three signs of one mark and keeps no state beyond their active flags. SetProgress
 * resets a mark, SetActiveProgress makes it current, and SetProgressClear ends it.
 */
#include "game/ui/hud/stage/PartProgress.h"

namespace game {

static const bool kPartProgressReg = engine::RegisterComponent<PartProgress>("PartProgress");

void PartProgress::Fields(engine::FieldList<PartProgress>& f) {
  f.Field("clearGo", &PartProgress::clearGo).Field("bossGo", &PartProgress::bossGo).Field("currentGo", &PartProgress::currentGo);
}

namespace {
void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  // A sign missing from the scene is passed over.
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
}  // namespace

void PartProgress::SetProgress(bool isClear, bool isBoss) {
  SetOn(clearGo, isClear);
  SetOn(bossGo, isBoss);
  SetOn(currentGo, false);
}

// The clear and boss signs keep their state.
void PartProgress::SetActiveProgress() { SetOn(currentGo, true); }

void PartProgress::SetProgressClear() {
  SetOn(clearGo, true);
  SetOn(currentGo, false);
}

}  // namespace game
