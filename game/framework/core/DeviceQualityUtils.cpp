/*
 * Turns the app's system version into a performance class; when no ZPApplication is found, -1 is
 * passed on, so the device counts as Middle rather than Low.
 */
#include "game/framework/core/DeviceQualityUtils.h"

#include "game/framework/bridge/ZPApplication.h"

namespace game {

DeviceQualityUtils::QualityType DeviceQualityUtils::QualityOf(int apiLevel) {
  if (apiLevel >= 29) return QualityType::Best;
  if (apiLevel >= 25 || apiLevel == -1) return QualityType::Middle;
  return QualityType::Low;
}

DeviceQualityUtils::QualityType DeviceQualityUtils::GetDeviceQuality() {
  ZPApplication* app = ZPApplication::Find();
  return QualityOf(app ? app->GetSystemVersion() : -1);
}

}  // namespace game
