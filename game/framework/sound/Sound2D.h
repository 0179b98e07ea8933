#pragma once
// The game's non-positional sound player, on the application object: one-shot effects by
// resource path on pooled sources, background music with a fade-in, and the two persisted
// mute switches ("IsSoundEffectMute", "IsBackgroundMute", 1 = muted).
//
//   int id = Sound2D::PlayEffect("Audio/Button2");
//   Sound2D::SetIsSoundEffectMute(true);   // mutes what plays now, too
//
// Effect ids count up from 1 and are never reused in a run. A source is reused only after
// it stopped; an effect waiting out its delay counts as playing. A clip path without a clip
// plays nothing (said once in the log): its id is handed out and forgotten the next frame.
#include "engine/core/Component.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

class Sound2D : public engine::Component {
 public:
  static Sound2D* instance();

  static bool IsSoundEffectMute();
  static void SetIsSoundEffectMute(bool mute);
  static bool IsBackgroundMute();
  static void SetIsBackgroundMute(bool mute);

  static int PlayEffect(std::string_view clipResName) { return PlayEffect(clipResName, false, 0, 1); }
  static int PlayEffect(std::string_view clipResName, float delay) { return PlayEffect(clipResName, false, delay, 1); }
  static int PlayEffect(std::string_view clipResName, bool isLoop, float delay, float volume);

  static engine::AudioSource* QueryEffect(int id);
  static float GetEffectTime(int id);
  static bool IsEffectPlaying(int id);
  static void StopEffect(int id);
  static void StopAllEffect();

  static void PlayBackground(std::string_view clipResName, float volume, float fadeInDuration);
  // The background source while it plays, else nullptr.
  static engine::AudioSource* GetBackground();
  static void StopBackground();

  // Every source ever made for effects (the pool never shrinks).
  static int PoolSize();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace game
