#pragma once
// A feedback player: what one hit, shot or pickup makes the player feel, set up in its
// prefab (a haptic preset, a sound, an effect at the point), plus floating texts such as
// damage numbers. Every play is recorded per world, so tests read what played.
//
//   hitFeedback->PlayFeedbacks(transform().position());
//   hitFeedback->PlayFloatingText("12", pos, {0, 1, 0}, 1, 0);
//
// Channels tell floating texts apart (0 the player's bodies, 1 enemies); a channel's colour
// is set on the player. Haptics play only while vibration is on (Haptics).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "game/framework/sound/Haptics.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class FeedbackPlayer : public engine::Component {
 public:
  bool playHaptic = false;
  HapticTypes haptic = HapticTypes::LightImpact;
  std::string sound;        // played through Sound2D; empty: none
  float soundMinVolume = 1;  // each play draws its volume from this range
  float soundMaxVolume = 1;
  std::string effect;       // effect prefab created at the point of play; empty: none
  float effectLifetime = 2;  // scaled seconds before that effect is removed
  // Floating texts: rise `textRise` units over `textDuration` scaled seconds, then vanish.
  float textRise = 1.5f;
  float textDuration = 0.8f;
  float textSize = 0.6f;  // world units per line
  std::vector<engine::Color> channelColors{engine::Color{1, 0.35f, 0.3f, 1}, engine::Color{1, 1, 1, 1}};

  struct Play {
    enum class Kind { Feedbacks, FloatingText, Stop } kind = Kind::Feedbacks;
    std::string player;  // name of the feedback player's object
    engine::Vec3 position{0};
    engine::Vec3 direction{0};
    float intensity = 1;
    int channel = 0;
    std::string value;  // floating texts
    bool haptic = false;
    HapticTypes hapticType = HapticTypes::LightImpact;
    float volume = 1;  // of the sound
  };

  // At the player's own position.
  void PlayFeedbacks();
  void PlayFeedbacks(const engine::Vec3& position, float intensity = 1);
  // This play uses `hapticType` instead of the configured preset (a kill's rigid impact).
  void PlayFeedbacks(const engine::Vec3& position, HapticTypes hapticType, float intensity = 1);
  void StopFeedbacks();
  // Quieter or louder plays from now on (a small weapon's hit is quieter).
  void SetSoundVolumeRange(float minVolume, float maxVolume) {
    soundMinVolume = minVolume;
    soundMaxVolume = maxVolume;
  }
  // A text rising from `position` along `direction` (normalised; zero rises straight up).
  void PlayFloatingText(std::string_view value, const engine::Vec3& position, const engine::Vec3& direction,
                        float intensity = 1, int channel = 0);

  // What played in the current world, oldest first (the latest 256 are kept).
  static const std::vector<Play>& Played();
  static void ClearPlayed();

  static void Fields(engine::FieldList<FeedbackPlayer>& f);

 private:
  void Record(Play p);
  void DoPlay(const engine::Vec3& position, bool withHaptic, HapticTypes hapticType, float intensity);
};

}  // namespace game
