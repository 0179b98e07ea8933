/*
 * Keeps a group of slimes untouchable until the "Triggered" message: Awake collects them, Start
 * locks them and Triggered unlocks them.
 */
#include "game/base/HostageInCage.h"

#include "engine/core/SceneObject.h"
#include "game/base/HostageSlime.h"

namespace game {

static const bool kHostageInCageReg = engine::RegisterComponent<HostageInCage>("HostageInCage");

void HostageInCage::Awake() {
  RegisterMessage("Triggered", [this](const engine::MessageArg&) { Triggered(); });
  if (engine::SceneObject* root = slimesRoot.Get())
    for (HostageSlime* s : root->GetComponentsInChildren<HostageSlime>(true)) hostageSlimes.emplace_back(s);
}

// Lock works through the collider reference that HostageBase::Awake fills in, so it has to wait
// until the slimes have been through their Awake.
void HostageInCage::Start() {
  for (auto& s : hostageSlimes)
    if (HostageSlime* slime = s.Get()) slime->Lock();
}

void HostageInCage::Triggered() {
  if (isTriggered) return;
  isTriggered = true;
  if (engine::SceneObject* fx = explosionGo.Get()) fx->SetActive(true);
  if (engine::SceneObject* top = cageUpGo.Get()) top->SetActive(false);
  for (auto& s : hostageSlimes)
    if (HostageSlime* slime = s.Get()) slime->Unlock();
}

}  // namespace game
