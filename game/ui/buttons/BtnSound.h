#pragma once
// Sound-effect switch: mutes the effects and the listener.
#include "engine/core/FieldRegistry.h"

namespace game {

class BtnSound : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> go_Open, go_Close;

  void OnClick();
  void UpdateBtn();
  void Awake() override;
  static void Fields(engine::FieldList<BtnSound>& f);
};

}  // namespace game
