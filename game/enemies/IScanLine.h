#pragma once
// What an enemy needs of the vision cone of a ScanArea enemy (the scan line component
// implements it): its reach and angle, set whenever the enemy's stats are read; whether it
// sees the player this frame; and its two colours (normal while searching, warning while
// chasing).
namespace game {

class IScanLine {
 public:
  virtual ~IScanLine() = default;
  virtual void InitScanLine(float /*range*/, int /*angle*/) {}
  virtual bool IsHitPlayer() const { return false; }
  virtual void ChangeToWarningState() {}
  virtual void ChangeToNormalState() {}
};

}  // namespace game
