/*
 * Counts a group's losses and decides when the rest go. Fragments report through LifeDown or
 * LifeDownOnly, both of which use LoseLife; at the limit it makes the others fly and tells the
 * Building. Fragments call RemovePart before they shrink away.
 */
#include "game/stages/buildings/ShatterMain.h"

#include "engine/core/SceneObject.h"
#include "game/stages/buildings/Building.h"
#include "game/stages/buildings/ShatterPart.h"

#include <algorithm>

namespace game {

static const bool kShatterMainReg = engine::RegisterComponent<ShatterMain>("ShatterMain");

void ShatterMain::Start() {
  if (started_) return;
  started_ = true;
  building = object().GetComponentInParent<Building>(true);
  shatterParts.clear();
  for (ShatterPart* p : object().GetComponentsInChildren<ShatterPart>(true)) shatterParts.emplace_back(p);
  life = totalLife = static_cast<int>(shatterParts.size());
}

void ShatterMain::LoseLife() {
  // A loss can come before the engine has called Start, which would then overwrite it with the
  // full count.
  Start();
  --life;
  // With 10 fragments the limit is 4: the fifth loss leaves 5 and the group stands, the sixth
  // leaves 4 and it breaks.
  if (isBroken || static_cast<float>(totalLife) * kBreakShare < static_cast<float>(life)) return;
  isBroken = true;
  const std::vector<engine::Ref<ShatterPart>> parts = shatterParts;
  for (const auto& r : parts)
    if (ShatterPart* p = r.Get()) p->ShatterFly();
  if (Building* b = object().GetComponentInParent<Building>(true)) b->OnShatterMainDestroy(this);
}

void ShatterMain::LifeDown() {
  LoseLife();
  StartSequence(CoCheckIndependent());
}

void ShatterMain::LifeDownOnly() { LoseLife(); }

engine::Co ShatterMain::CoCheckIndependent() {
  co_await engine::Wait::Seconds(kSupportCheckDelay);
  CheckIndependent();
}

void ShatterMain::CheckIndependent() {
  const std::vector<engine::Ref<ShatterPart>> parts = shatterParts;
  for (const auto& r : parts)
    if (ShatterPart* p = r.Get()) p->CheckIndependent();
}

void ShatterMain::Broken() {
  Start();
  if (isBroken) return;
  // Set before the loop, since ShatterDown comes back through LoseLife, which would otherwise send
  // the rest flying once the limit is reached.
  isBroken = true;
  const std::vector<engine::Ref<ShatterPart>> parts = shatterParts;
  for (const auto& r : parts)
    if (ShatterPart* p = r.Get()) p->ShatterDown();
}

void ShatterMain::RemovePart(ShatterPart* part) {
  std::erase_if(shatterParts, [part](const engine::Ref<ShatterPart>& r) { return r.Get() == part || !r; });
}

}  // namespace game
