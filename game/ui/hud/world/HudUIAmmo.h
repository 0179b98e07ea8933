#pragma once
// The tower ammunition counter that floats over the hero in the hub ("now/max"); the city
// defence shows and hides it. It lives only in the hub scenes.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/HudBase.h"
#include "game/ui/hud/world/HudFollow.h"

namespace game {

class HudUIAmmo : public HudBase {
 public:
  engine::Ref<engine::Text> mAmmoNumberText;
  engine::Ref<engine::SceneObject> hpRootGo;
  engine::Ref<engine::Transform> followTrans;
  engine::Ref<engine::CanvasGroup> hpCanvasGroup;
  float savePosY = 0;
  bool isShow = false;

  void UpdateAmmo(int now, int max);
  void Show();
  void Hide(bool withAni);

  void Awake() override;
  void LateUpdate() override;
  static void Fields(engine::FieldList<HudUIAmmo>& f);

 private:
  HudCamera camera_;
  bool warned_ = false;
};

}  // namespace game
