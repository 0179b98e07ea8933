/*
 * Shows one property as its value at a level plus the gain of the next level, and can count the
 * old value up to the new one. InitByProp stores the property and level, then either writes the
 * numbers at once through SetProp or starts a count and leaves SetProp to the ChangeTextByAni
 * message. SetProp remembers the value and gain it wrote, and the next animated InitByProp counts
 * from that pair.
 */
#include "game/ui/screens/props/PropItem.h"

#include "game/ui/screens/ScreenUtils.h"

namespace game {

static const bool kPropItemReg = engine::RegisterComponent<PropItem>("PropItem");

void PropItem::Fields(engine::FieldList<PropItem>& f) {
  f.Field("propIcon", &PropItem::propIcon)
      .Field("propNameText", &PropItem::propNameText)
      .Field("propNumber", &PropItem::propNumber)
      .Field("propAddNumber", &PropItem::propAddNumber);
}

std::string PropItem::IconPath(PropType type) { return "UI/Texture/UITexture/upgrade/upgrade/icon_attribute/" + EnumName(type); }

void PropItem::Awake() {
  _animator = GetComponent<engine::Animator>();
  RegisterMessage("ChangeTextByAni", [this](const engine::MessageArg&) { SetProp(); });
}

void PropItem::InitByProp(const PropBase& propBase, int currentLevel, bool withAni) {
  const PropConfig& config = PropConfig::Instance();
  if (!config.IsPropNeedShow(propBase.propType)) {
    object().SetActive(false);
    return;
  }
  object().SetActive(true);
  _propBase = propBase;
  _propData = config.GetPropData(propBase.propType);
  screens::SetText(propNameText, _propData.ShowName);
  if (engine::Image* icon = propIcon.Get()) {
    icon->SetSprite(IconPath(propBase.propType));
    icon->SetNativeSize();
  }
  _currentLevel = currentLevel;
  // An active gain text means the last SetProp found a gain, so there is a distance to count;
  // without one the numbers are written directly.
  const bool hadGain = propAddNumber.Get() && propAddNumber->object().activeSelf();
  engine::Animator* a = _animator.Get();
  // A count still running would keep writing propNumber over the new numbers, so it is stopped on
  // both paths.
  count_.Kill();
  if (withAni && hadGain && a && a->isActiveAndEnabled() && a->HasState("Change")) {
    a->Play("Change");
    // The ends come from the previous SetProp, not from the new level: after a value of 10 with a
    // gain of 2, the count runs from 10 to 12.
    count_ = engine::Tween::Float(_baseValue, _baseValue + _addValue, kCountSeconds,
                                  [this](float v) { SetText(propNumber, v, false); })
                 .SetTarget(this);
    return;  // the animation's ChangeTextByAni writes the final numbers
  }
  SetProp();
}

void PropItem::SetProp() {
  const float v = _propBase.GetValue(_currentLevel);
  const float n = _propBase.GetValue(_currentLevel + 1);
  SetText(propNumber, v, false);
  _baseValue = v;
  engine::Text* add = propAddNumber.Get();
  if (n == v) {
    if (add) add->object().SetActive(false);
    _addValue = 0;
    return;
  }
  if (add) add->object().SetActive(true);
  SetText(propAddNumber, n - v, true);
  _addValue = n - v;
}

void PropItem::SetText(const engine::Ref<engine::Text>& text, float value, bool isAdd) const {
  std::string s = screens::PropText(value, _propData.ShowFormat);
  // Zero and negative gains get no plus sign.
  if (isAdd && value > 0) s.insert(0, "+");
  screens::SetText(text, std::move(s));
}

}  // namespace game
