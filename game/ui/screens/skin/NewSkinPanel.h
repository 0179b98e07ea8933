#pragma once
// The popup that presents a newly reached slime level of the farm: its slime, its name and
// the skills its level adds, with their levels ("new" on a skill's first level). Taking it
// flies the popup to the farm's skin button and marks that button new.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

class UIModelControl;

class NewSkinPanel : public engine::Component {
 public:
  engine::Ref<engine::Text> slimeName;
  engine::Ref<UIModelControl> uIModelControl;
  engine::Ref<engine::SceneObject> skillRootGo;
  engine::Ref<engine::Button> getBtn;
  engine::Ref<engine::RectTransform> skinBtnRectTrans;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::RectTransform> bgRect;
  engine::Ref<engine::SceneObject> skinNewGo;
  int debugLevel = 1;

  static constexpr const char* kSkillItem = "UI/Prefabs/MergeCanvas/skillItem";
  static constexpr float kFlySeconds = 0.4f;

  void ShowByLevel(int slimeLevel);
  void OnGetBtnClick();
  void OnHideEnd();
  void TestShow() { ShowByLevel(debugLevel); }

  void Awake() override;
  static void Fields(engine::FieldList<NewSkinPanel>& f);
};

}  // namespace game
