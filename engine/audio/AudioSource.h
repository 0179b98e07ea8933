#pragma once
// A sound on an object. Plays its clip (by resource path) now or after a delay, on real
// time: neither the time scale nor a paused game stops or slows it.
//
//   auto* src = object->AddComponent<engine::AudioSource>();
//   src->SetClip("Audio/getmoney");
//   src->volume = 0.8f;
//   src->PlayDelayed(0.5f);        // isPlaying() is true from now on, the clip starts in 0.5 s
//
// Prefab/scene fields: clip, loop, mute, volume, pitch, playOnAwake, spatialBlend,
// rolloff ("Logarithmic" | "Linear"), minDistance, maxDistance.
// A clip path with no sound behind it plays nothing (said once in the log). Disabling the
// component stops it.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

#include <memory>
#include <string>

namespace engine {

struct AudioClip;

enum class AudioRolloff { Logarithmic, Linear };
template <>
struct EnumText<AudioRolloff> {
  static bool Parse(std::string_view s, AudioRolloff& v) {
    if (s == "Logarithmic") v = AudioRolloff::Logarithmic;
    else if (s == "Linear") v = AudioRolloff::Linear;
    else return false;
    return true;
  }
  static std::string Name(AudioRolloff v) { return v == AudioRolloff::Linear ? "Linear" : "Logarithmic"; }
};

class AudioSource : public Component {
 public:
  std::string clip;          // resource path
  bool loop = false;
  bool mute = false;
  float volume = 1;          // 0 … 1
  float pitch = 1;           // playback speed, 0 … 3
  bool playOnAwake = false;
  float spatialBlend = 0;    // 0: heard the same everywhere, 1: fully positional
  AudioRolloff rolloff = AudioRolloff::Logarithmic;
  float minDistance = 1;     // metres: full volume inside
  float maxDistance = 500;   // metres: no further attenuation beyond

  static void Fields(FieldList<AudioSource>& f);

  void SetClip(std::string path) { clip = std::move(path); }
  void Play();
  // Counts as playing from now; the clip starts after `seconds` (real time).
  void PlayDelayed(float seconds);
  void Stop();
  void Pause();
  void UnPause();
  // True while delayed or playing (not while paused, not once a non-looping clip ended).
  bool isPlaying() const { return !paused_ && (state_ == State::Delayed || state_ == State::Playing); }
  bool isPaused() const { return paused_; }
  // Playback position in seconds (0 during the delay).
  float time() const { return static_cast<float>(position_); }
  // Length of the clip in seconds, 0 without one.
  float clipLength() const;
  bool hasClip() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  enum class State { Stopped, Delayed, Playing };
  bool Resolve();

  std::shared_ptr<const AudioClip> clipData_;
  std::string resolvedPath_;
  State state_ = State::Stopped;
  bool paused_ = false;
  double delayLeft_ = 0;
  double position_ = 0;
  uint32_t voice_ = 0;
  uint64_t startFrame_ = 0;
  bool registered_ = false;
};

}  // namespace engine
