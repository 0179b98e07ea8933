#pragma once
// The hero's saved skin worn by another object: the skin's material on one renderer, applied
// once when the object first becomes active.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Renderer;
}  // namespace engine

namespace game {

class SlaveSkin : public engine::Component {
 public:
  engine::Ref<engine::Renderer> renderer;

  // Ordinary skin n: slaveSkinMats entry n - 1; special skin 100 + k: vipSlaveSkinMats entry k - 1.
  void ChangeSkin(int skinNo);
  // Developer aid: a random ordinary skin from 1 to 11.
  void TestSkin();

  // Puts entry `index` of a material list on `target`; an index the list does not hold is
  // logged and the material kept.
  static void ApplyMaterial(engine::Renderer* target, const std::vector<std::string>& list, int index,
                            std::string_view listName);

  void OnEnable() override;

  static void Fields(engine::FieldList<SlaveSkin>& f);

 private:
  bool applied_ = false;
};

}  // namespace game
