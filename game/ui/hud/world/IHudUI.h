#pragma once
// What actors ask of their in-world health bar (HudUI implements it): the bar is found among
// the children of the actor's root, and every operation here may be skipped when an actor
// has none. The defaults do nothing.
namespace game {

class IHudUI {
 public:
  virtual ~IHudUI() = default;
  virtual void Show() {}
  virtual void Hide(bool /*withAni*/) {}
  // Fill = CurrentHp / MaxHp of the actor it follows.
  virtual void UpdateHealth(bool /*withAni*/) {}
  // The last control seconds of a taken-over body, above its bar.
  virtual void ShowTime(float /*ratio*/, float /*leftTime*/) {}
  virtual void UpdateTime(float /*ratio*/, float /*leftTime*/) {}
  virtual void HideTime() {}
  // An enemy bar that never hides by itself, shown now.
  virtual void AlwaysShow() {}
  // Writes the followed actor's level again.
  virtual void UpdateLevel() {}
  // The Race mode's combo counter over the bar.
  virtual void ShowCombo(int /*count*/) {}
  virtual void HideCombo() {}
  virtual void UpdateProperty(float /*ratio*/) {}
};

}  // namespace game
