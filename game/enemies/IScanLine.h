#pragma once
// What the enemy base needs of the vision cone of a ScanArea enemy (the scan line component
// implements it): its reach and angle, set whenever the enemy's stats are read.
namespace game {

class IScanLine {
 public:
  virtual ~IScanLine() = default;
  virtual void InitScanLine(float /*range*/, int /*angle*/) {}
};

}  // namespace game
