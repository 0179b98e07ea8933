/*
 * Holds the playback state of one sound, while AudioSystem counts down the delay, advances the
 * position and ends the clip. Play() and PlayDelayed() first stop what is running, then resolve
 * the clip and set the state. Only Play() starts a voice at once; a delayed source has none until
 * its wait is over.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

static const bool kAudioSourceReg = RegisterComponent<AudioSource>("AudioSource");

void AudioSource::Fields(FieldList<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("rolloff", &AudioSource::rolloff)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance);
}

void AudioSource::Awake() {}

void AudioSource::OnEnable() {
  // Registered before Play(), because the system advances only the sources in its list.
  world().Service<AudioSystem>().Register(this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (auto* s = world().FindService<AudioSystem>()) s->Unregister(this);
}

// Looks the clip up again only when the path has changed or no data is held, so a new path takes
// effect at the next Play(), PlayDelayed() or hasClip().
bool AudioSource::Resolve() {
  if (clip.empty()) {
    clipData_.reset();
    resolvedPath_.clear();
    return false;
  }
  if (resolvedPath_ != clip || !clipData_) {
    clipData_ = world().Service<AudioSystem>().LoadClip(clip);
    resolvedPath_ = clip;
  }
  return clipData_ != nullptr;
}

float AudioSource::clipLength() const { return clipData_ ? static_cast<float>(clipData_->length) : 0.0f; }
bool AudioSource::hasClip() const { return const_cast<AudioSource*>(this)->Resolve(); }

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  Stop();
  if (!Resolve()) return;
  state_ = State::Playing;
  // The system skips advancing in this frame, so the time before the call is not counted as
  // played.
  startFrame_ = world().time().frameCount();
  world().Service<AudioSystem>().StartVoice(*this, 0);
}

void AudioSource::PlayDelayed(float seconds) {
  if (seconds <= 0) {
    Play();
    return;
  }
  if (!isActiveAndEnabled()) return;
  Stop();
  if (!Resolve()) return;
  state_ = State::Delayed;
  delayLeft_ = seconds;
  startFrame_ = world().time().frameCount();
}

void AudioSource::Stop() {
  // The voice goes before the position is reset; a delayed source has no voice to stop.
  if (voice_) world().Service<AudioSystem>().StopVoice(*this);
  state_ = State::Stopped;
  paused_ = false;
  delayLeft_ = 0;
  position_ = 0;
}

void AudioSource::Pause() {
  // Only the flag changes: the voice, position and remaining delay are kept, and the system passes
  // the pause on at its next update.
  if (state_ != State::Stopped) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

}  // namespace engine
