#pragma once
// The notifications switch "is_notifi_on" (1 = on); only stored and shown.
#include "engine/core/FieldRegistry.h"

namespace game {

class BtnNotifi : public engine::Component {
 public:
  static constexpr const char* kKey = "is_notifi_on";
  engine::Ref<engine::SceneObject> go_Open, go_Close;

  static bool IsOpenNotifiEffect();
  // Stores 1 or 0 and saves the store at once.
  static void SetIsOpenNotifiEffect(bool on);
  void OnClick();
  void UpdateBtn();
  void Awake() override;
  static void Fields(engine::FieldList<BtnNotifi>& f);
};

}  // namespace game
