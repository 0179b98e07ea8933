/*
 * Keeps a counter above a transform set in its fields, while its numbers and visibility are pushed
 * in through UpdateAmmo, Show and Hide. LateUpdate places it, and isShow makes repeated Show or
 * Hide calls harmless.
 */
#include "game/ui/hud/world/HudUIAmmo.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/hud/world/HudFade.h"

namespace game {

static const bool kHudUIAmmoReg = engine::RegisterComponent<HudUIAmmo>("HudUIAmmo");

void HudUIAmmo::Fields(engine::FieldList<HudUIAmmo>& f) {
  f.Field("mAmmoNumberText", &HudUIAmmo::mAmmoNumberText)
      .Field("hpRootGo", &HudUIAmmo::hpRootGo)
      .Field("followTrans", &HudUIAmmo::followTrans)
      .Field("hpCanvasGroup", &HudUIAmmo::hpCanvasGroup);
}

void HudUIAmmo::Awake() {
  savePosY = transform().localPosition().y;
  camera_.Get(world());
  // Any active scene whose name contains "Mainbase" keeps the object on.
  if (world().scenes().activeSceneName().find("Mainbase") == std::string::npos) object().SetActive(false);
}

void HudUIAmmo::LateUpdate() {
  engine::Transform* follow = followTrans.Get();
  // Warns once instead of on each frame; the counter still turns to the camera.
  if (!follow && !warned_) {
    warned_ = true;
    engine::Log::Warn("HudUIAmmo \"{}\": nothing to follow; it stays where it is", transform().Path());
  }
  FaceAndFollow(transform(), camera_.Get(world()), follow, savePosY);
}

void HudUIAmmo::UpdateAmmo(int now, int max) { SetTextFraction(mAmmoNumberText.Get(), now, max); }

void HudUIAmmo::Show() {
  if (isShow) return;
  isShow = true;
  // Awake may have turned off the whole object, and then showing the root alone would not be
  // enough.
  object().SetActive(true);
  HudFade::Show(hpRootGo.Get(), hpCanvasGroup.Get());
}

void HudUIAmmo::Hide(bool withAni) {
  if (!isShow) return;
  isShow = false;
  HudFade::Hide(hpRootGo.Get(), hpCanvasGroup.Get(), withAni);
}

}  // namespace game
