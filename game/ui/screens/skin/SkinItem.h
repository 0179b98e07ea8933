#pragma once
// One skin button of the skin screen: skin n opens when the farm's top merge level reaches
// n; the four special skins (101 to 104) are always open. The chosen skin is marked.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace game {

class SkinItem : public engine::Component {
 public:
  engine::Ref<engine::Image> skinIcon;
  engine::Ref<engine::Text> skinLevelNumber;
  engine::Ref<engine::SceneObject> lockGo;
  engine::Ref<engine::SceneObject> selectedGo;
  int slimeLevel = 1;

  static constexpr int kFirstSpecialSkin = 101;
  static std::string IconPath(int skinNo);

  void InitByLevel(int level);
  void RefreshState();
  void OnSelectClick();
  bool IsSpecial() const { return slimeLevel >= kFirstSpecialSkin; }
  bool IsLocked() const;

  static void Fields(engine::FieldList<SkinItem>& f);
};

}  // namespace game
