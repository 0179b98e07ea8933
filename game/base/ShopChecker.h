#pragma once
// The shop's sign in the hub: lit when the cards in hand buy a special role not yet owned.
// Computed once when the hub starts.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class ShopChecker : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> enableGo;
  engine::Ref<engine::SceneObject> disableGo;

  static bool CheckCanBuy();

  void Start() override;

  static void Fields(engine::FieldList<ShopChecker>& f) {
    f.Field("enableGo", &ShopChecker::enableGo).Field("disableGo", &ShopChecker::disableGo);
  }
};

}  // namespace game
