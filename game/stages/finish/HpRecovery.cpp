/*
 * Trades a watched advertisement for a full heal. The message starts the request, and the result
 * comes back to a callback that heals only on success.
 */
#include "game/stages/finish/HpRecovery.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/sound/Sound2D.h"

namespace game {

static const bool kHpRecoveryReg = engine::RegisterComponent<HpRecovery>("HpRecovery");

void HpRecovery::Awake() {
  RegisterMessage("TriggerHpRecovery", [this](const engine::MessageArg&) { TriggerHpRecovery(); });
}

void HpRecovery::TriggerHpRecovery() {
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  // Set before the request, so that a result delivered within the call itself is still accepted.
  waitingForAd_ = true;
  ads->ShowIncentivizedAd(kAdKey, [self = engine::Ref<HpRecovery>(this)](bool success) {
    HpRecovery* h = self.Get();
    // Counts once, and only while the heal point still stands and waits for it.
    if (!h || !h->waitingForAd_) return;
    h->waitingForAd_ = false;
    if (success) h->Recover();
  });
}

void HpRecovery::Recover() {
  Sound2D::PlayEffect("Audio/Revive heal 1");
  // The heal goes out as an event, so this class needs no reference to the body being healed.
  EventManager::TriggerEvent(EventNames::EVENT_RESTORE_HP_FULL);
  GameData::SendAnalyticsEvent("HpRecovery", {});
  world().Destroy(&object());
}

}  // namespace game
