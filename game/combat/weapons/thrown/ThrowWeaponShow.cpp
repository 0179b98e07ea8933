/*
 * Switches the held object on and off in step with the throw animation. Awake subscribes Show to
 * the start and finish events and Hide to the throw event, and OnDestroy removes them. Showing at
 * the start as well brings the object back if an earlier clip was cut off before its finish event.
 */
#include "game/combat/weapons/thrown/ThrowWeaponShow.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/combat/weapons/thrown/ThrowAttackAnimationEvent.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<ThrowWeaponShow>("ThrowWeaponShow");
}

void ThrowWeaponShow::Awake() {
  auto* relay = GetComponentInParent<ThrowAttackAnimationEvent>(true);
  if (!relay) {
    // A template fault: the held object then just stays as it is.
    engine::Log::Error("ThrowWeaponShow needs a ThrowAttackAnimationEvent among its parents: {}", object().name());
    SetEnabled(false);
    return;
  }
  _throwAttackAnimationEvent = relay;
  relay->mAttackStartEventCalled += {this, &ThrowWeaponShow::Show};
  relay->mAttackThrowEventCalled += {this, &ThrowWeaponShow::Hide};
  relay->mAttackFinishEventCalled += {this, &ThrowWeaponShow::Show};
}

void ThrowWeaponShow::OnDestroy() {
  if (auto* relay = _throwAttackAnimationEvent.Get()) {
    relay->mAttackStartEventCalled -= {this, &ThrowWeaponShow::Show};
    relay->mAttackThrowEventCalled -= {this, &ThrowWeaponShow::Hide};
    relay->mAttackFinishEventCalled -= {this, &ThrowWeaponShow::Show};
  }
}

void ThrowWeaponShow::Show() { object().SetActive(true); }
// This deactivates the component's own object; Show can still bring it back because the relay, not
// the object itself, makes the call.
void ThrowWeaponShow::Hide() { object().SetActive(false); }

}  // namespace game
