#pragma once
// The two panels the defence opens from its zones (the upgrade panel and the kill bar); the
// panels implement it and sit under the scene paths the controller looks up. A missing panel
// is skipped.
namespace game {

class IDefencePanel {
 public:
  virtual ~IDefencePanel() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // The kill bar's fill, 0..1; the upgrade panel ignores it.
  virtual void SetFill(float /*fill*/) {}
};

}  // namespace game
