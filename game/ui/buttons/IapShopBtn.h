#pragma once
// The shop button, with a red dot while the day's free pack has not been taken.
#include "engine/core/FieldRegistry.h"

namespace game {

class IapShopBtn : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> redDotGo;
  void CheckRedDot();
  void Awake() override { CheckRedDot(); }
  static void Fields(engine::FieldList<IapShopBtn>& f) { f.Field("redDotGo", &IapShopBtn::redDotGo); }
};

}  // namespace game
