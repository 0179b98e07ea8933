#pragma once
// The settings panel: sound, music, vibration and performance switches, shown with the game
// paused and closed by its "Hide" animation (which ends with the panel hidden).
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

namespace game {

class SettingPanel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> settingPanel;
  engine::Ref<engine::Animator> _settingPanelAnimator;
  engine::Ref<engine::Toggle> soundToggle, musicToggle, vibrationToggle, performanceToggle;

  void OnSettingClick();
  void OnCloseClick();
  void OnSoundChange(bool on);
  void OnMusicChange(bool on);
  void OnVibrationChange(bool on);
  void OnPerformanceChange(bool on);
  static void SetPerformance();
  // The lowest frame rate that divides the refresh rate and is not below the minimum.
  static int CalculateMinimumRefreshRate(float refreshRate, float minRefreshRate);
  void InitSetting();

  void Awake() override;
  void OnEnable() override;
  static void Fields(engine::FieldList<SettingPanel>& f);

 private:
  bool awake_ = false;
};

}  // namespace game
