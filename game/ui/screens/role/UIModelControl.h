#pragma once
// The 3D preview of the role, skin, farm and shop screens: one model (a role, a farm slime)
// or two eggs side by side, created under `modelRootGo`, which sits with its preview camera
// on the "UIModel" layer away from the world; the widget (an engine::UiModelView) shows what
// that camera sees.
//
//   preview->ShowModel(RoleType::Tank, true);   // plays the model's "buy"
#include "engine/core/FieldRegistry.h"
#include "game/data/types/GameConstant.h"

#include <string>

namespace game {

// What a farm slime or an egg does to present itself on a screen only (no farm behaviour);
// the farm's slime and egg components implement it.
class IUiShowOnly {
 public:
  virtual ~IUiShowOnly() = default;
  virtual void UIShowOnly() = 0;
};

class UIModelControl : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> modelRootGo;
  // The camera and model root beside the canvas: shown and hidden with the widget.
  engine::Ref<engine::SceneObject> previewStage;

  void ShowModel(RoleType roleType, bool unlock);
  void ShowMergeSlime(int slimeLevel);
  void ShowChangeEgg(int oldEggLevel, int newEggLevel);
  void Hide();

  static std::string ModelPath(RoleType type);
  static std::string MergeSlimePath(int level);
  static std::string EggPath(int level);

  static void Fields(engine::FieldList<UIModelControl>& f);

 private:
  void Activate();
  engine::SceneObject* Create(const std::string& path, const engine::Vec3& at, float scale, bool showOnly);
};

}  // namespace game
