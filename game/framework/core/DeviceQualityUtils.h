#pragma once
// The device class that picks the performance defaults, from the phone's system version
// (API level): 29 and above Best, 25 to 28 or unknown (-1) Middle, anything else Low.
namespace game {

class DeviceQualityUtils {
 public:
  enum class QualityType : int { Best = 0, Middle = 1, Low = 2 };
  static QualityType GetDeviceQuality();
  static QualityType QualityOf(int apiLevel);
};

}  // namespace game
