#pragma once
// One property row of the role and slime sheets: icon, name, the value at the shown level
// and the gain of the next level; after a level-up the value counts up to its new number.
//
//   row->InitByProp(prop.PropBase, level, /*withAni=*/true);
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/config/PropConfig.h"
#include "game/data/props/PropBase.h"

namespace game {

class PropItem : public engine::Component {
 public:
  engine::Ref<engine::Image> propIcon;
  engine::Ref<engine::Text> propNameText;
  engine::Ref<engine::Text> propNumber;
  engine::Ref<engine::Text> propAddNumber;
  PropConfig::PropData _propData;
  PropBase _propBase;
  engine::Ref<engine::Animator> _animator;
  float _baseValue = 0;
  float _addValue = 0;
  int _currentLevel = 0;

  static constexpr float kCountSeconds = 0.5f;
  static std::string IconPath(PropType type);

  void InitByProp(const PropBase& propBase, int currentLevel, bool withAni);
  void SetProp();
  void SetText(const engine::Ref<engine::Text>& text, float value, bool isAdd) const;

  void Awake() override;
  static void Fields(engine::FieldList<PropItem>& f);

 private:
  engine::Tween count_;
};

}  // namespace game
