/*
 * Connects the settings toggles to sound, music, vibration and performance. Awake attaches the
 * listeners, and InitSetting then copies the current state from Sound2D, ZPApplication and
 * GameData into the toggles and on to the volumes, haptics and frame rate. Later changes pass
 * through the On...Change handlers to the same targets. Opening the panel pauses the game and
 * closing it resumes it.
 */
#include "game/ui/SettingPanel.h"

#include "engine/core/Log.h"
#include "engine/core/QualitySettings.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/DeviceQualityUtils.h"
#include "game/framework/sound/FeedbackSoundManager.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "game/framework/bridge/ZPApplication.h"

#include <cmath>

namespace game {

static const bool kSettingPanelReg = engine::RegisterComponent<SettingPanel>("SettingPanel");

void SettingPanel::Fields(engine::FieldList<SettingPanel>& f) {
  f.Field("settingPanel", &SettingPanel::settingPanel)
      .Field("soundToggle", &SettingPanel::soundToggle)
      .Field("musicToggle", &SettingPanel::musicToggle)
      .Field("vibrationToggle", &SettingPanel::vibrationToggle)
      .Field("performanceToggle", &SettingPanel::performanceToggle);
}

void SettingPanel::Awake() {
  if (engine::SceneObject* root = settingPanel.Get()) _settingPanelAnimator = root->GetComponent<engine::Animator>();
  if (auto* t = soundToggle.Get()) t->onValueChanged.AddListener([this](bool on) { OnSoundChange(on); });
  if (auto* t = musicToggle.Get()) t->onValueChanged.AddListener([this](bool on) { OnMusicChange(on); });
  if (auto* t = vibrationToggle.Get()) t->onValueChanged.AddListener([this](bool on) { OnVibrationChange(on); });
  if (auto* t = performanceToggle.Get()) t->onValueChanged.AddListener([this](bool on) { OnPerformanceChange(on); });
  RegisterMessage("OnSettingClick", [this](const engine::MessageArg&) { OnSettingClick(); });
  RegisterMessage("OnCloseClick", [this](const engine::MessageArg&) { OnCloseClick(); });
  InitSetting();
  // Set last, so OnEnable leaves the first InitSetting to Awake and repeats it only on later
  // enables.
  awake_ = true;
}

void SettingPanel::OnEnable() {
  // The creation step has just run it.
  if (awake_) InitSetting();
}

void SettingPanel::OnSettingClick() {
  if (engine::SceneObject* root = settingPanel.Get()) root->SetActive(true);
  if (GameManager* gm = GameManager::Instance()) gm->GamePause();
}

void SettingPanel::OnCloseClick() {
  if (!QuindleUtils::CanClick("Close", 1)) return;
  // The root is not deactivated here, since that would cut the closing animation short.
  if (engine::Animator* a = _settingPanelAnimator.Get()) a->Play("Hide");
  if (GameManager* gm = GameManager::Instance()) gm->GameResume();
}

// The toggle means "on" while Sound2D stores "muted", hence the negation. The effect and UI
// volumes of FeedbackSoundManager follow the same switch.
void SettingPanel::OnSoundChange(bool on) {
  Sound2D::SetIsSoundEffectMute(!on);
  FeedbackSoundManager::SetEffectVolume(on ? 1.0f : 0.0f);
  FeedbackSoundManager::SetUIVolume(on ? 1.0f : 0.0f);
}

void SettingPanel::OnMusicChange(bool on) {
  Sound2D::SetIsBackgroundMute(!on);
  FeedbackSoundManager::SetMusicVolume(on ? 1.0f : 0.0f);
}

void SettingPanel::OnVibrationChange(bool on) {
  if (ZPApplication* app = ZPApplication::Find()) app->ChangeTapticImpact(on);
  Haptics::SetEnabled(on);
}

void SettingPanel::OnPerformanceChange(bool on) {
  // Must be stored first, because SetPerformance reads the mode back from GameData.
  GameData::Instance().SetPerformanceMode(on);
  SetPerformance();
}

void SettingPanel::InitSetting() {
  ZPApplication* app = ZPApplication::Find();
  const bool sound = !Sound2D::IsSoundEffectMute();
  const bool music = !Sound2D::IsBackgroundMute();
  // Without a ZPApplication vibration counts as on.
  const bool vibration = app ? app->CanTapticImpact() : true;
  if (auto* t = soundToggle.Get()) t->SetIsOn(sound);
  if (auto* t = musicToggle.Get()) t->SetIsOn(music);
  if (auto* t = vibrationToggle.Get()) t->SetIsOn(vibration);
  // Volumes and haptics are set directly, so they are right even when a toggle reference is
  // missing.
  FeedbackSoundManager::SetEffectVolume(sound ? 1.0f : 0.0f);
  FeedbackSoundManager::SetUIVolume(sound ? 1.0f : 0.0f);
  FeedbackSoundManager::SetMusicVolume(music ? 1.0f : 0.0f);
  Haptics::SetEnabled(vibration);
  if (auto* t = performanceToggle.Get()) t->SetIsOn(GameData::Instance().IsPerformanceMode());
  SetPerformance();
}

// Chooses quality level and frame rate from the device class and the stored mode. With the mode
// on, a Best device gets level 2 and a Middle one level 1, both at a divisor of the refresh rate;
// with it off, both run level 1 at 30. A Low device stays at level 0 and 30 either way.
void SettingPanel::SetPerformance() {
  engine::World* world = engine::World::Current();
  if (!world) return;
  using Q = DeviceQualityUtils::QualityType;
  const Q quality = DeviceQualityUtils::GetDeviceQuality();
  const bool on = GameData::Instance().IsPerformanceMode();
  auto& settings = world->Service<engine::QualitySettings>();
  const float refresh = static_cast<float>(engine::Device::Current().ScreenRefreshRate());
  // -1 marks a quality that matches no case; the engine's settings are then left as they are.
  int level = -1, fps = -1;
  switch (quality) {
    case Q::Best: level = on ? 2 : 1; fps = on ? CalculateMinimumRefreshRate(refresh, 60) : 30; break;
    case Q::Middle: level = 1; fps = on ? CalculateMinimumRefreshRate(refresh, 60) : 30; break;
    case Q::Low: level = 0; fps = 30; break;
  }
  if (level >= 0) {
    settings.SetQualityLevel(level);
    world->time().SetTargetFrameRate(fps);
  }
  engine::Log::Info("QualityLevel:{}", settings.GetQualityLevel());
}

// Tries whole divisors in rising order and keeps the largest whose quotient still reaches the
// minimum. With a minimum of 60, 144 Hz gives 72 (144/2 fits, 144/3 = 48 does not), 120 gives 60,
// and 90 stays 90 because 45 is too low. A rate at or below the minimum is returned as it is, cut
// to a whole number.
int SettingPanel::CalculateMinimumRefreshRate(float refreshRate, float minRefreshRate) {
  if (refreshRate <= minRefreshRate) return static_cast<int>(refreshRate);
  int best = 1;
  int a = 1;
  for (; a < 1000; ++a) {
    if (std::fmod(refreshRate, static_cast<float>(a)) != 0) continue;
    if (refreshRate / static_cast<float>(a) >= minRefreshRate) best = a;
    else break;
  }
  // Reached when no divisor ended the loop, as with a fractional rate: 119.88 has no whole divisor
  // and returns 119.
  if (a >= 1000) return static_cast<int>(refreshRate);
  return static_cast<int>(std::nearbyint(refreshRate / static_cast<float>(best)));
}

}  // namespace game
