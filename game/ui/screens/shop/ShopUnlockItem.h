#pragma once
// A locked place in the role shop for a role still to come.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"

namespace game {

class ShopUnlockItem : public engine::Component {
 public:
  engine::Ref<engine::Button> bgBtn;

  void OnClick();

  void Start() override;
  static void Fields(engine::FieldList<ShopUnlockItem>& f);
};

}  // namespace game
