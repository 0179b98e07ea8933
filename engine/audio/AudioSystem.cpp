/*
 * Advances the registered sources once per frame in PostLate, computes gain and pan for each, and
 * passes the result to the backend as voices. A source's state says what it is doing, and its
 * voice id links it to the backend, with 0 meaning no voice. Delayed sources get their voice here
 * when the wait ends, and finished ones lose it here. Sources removed during the walk are emptied
 * in place and erased afterwards.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

AudioSystem::AudioSystem(World& world) : world_(world) {
  auto rec = std::make_unique<RecordingAudioBackend>();
  // A typed view of the object backend_ owns; UseBackend() must renew it whenever the backend is
  // replaced.
  recording_ = rec.get();
  backend_ = std::move(rec);
  world_.Subscribe(Phase::PostLate, this);
  sources_.reserve(64);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

RecordingAudioBackend* AudioSystem::recording() { return recording_; }

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  // Voices move to the new backend as they are: stop them on the old one first.
  for (auto& r : sources_)
    if (AudioSource* s = r.Get(); s && s->voice_) backend_->Stop(s->voice_, world_.time().realtimeSinceStartup());
  backend_ = std::move(backend);
  recording_ = dynamic_cast<RecordingAudioBackend*>(backend_.get());
  // Voices keep their ids and resume at their current position, so a sound 3 seconds in goes on
  // from there. Delayed sources have no voice yet and start on the new backend in due course.
  for (auto& r : sources_)
    if (AudioSource* s = r.Get(); s && s->voice_ && s->state_ == AudioSource::State::Playing)
      backend_->Start(s->voice_, s->clipData_, s->position_, ParamsOf(*s), s->object().name(),
                      world_.time().realtimeSinceStartup());
}

bool AudioSystem::OpenDevice() {
  std::string error;
  auto b = MakeSdlAudioBackend(error);
  if (!b) {
    Log::Error("audio: no sound device ({}); sounds are only recorded", error);
    return false;
  }
  UseBackend(std::move(b));
  return true;
}

std::shared_ptr<const AudioClip> AudioSystem::LoadClip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::shared_ptr<AudioClip> clip;
  std::string key(path);
  if (!Resources::IsSafePath(path)) {
    Log::ErrorOnce("audio-clip:" + key, fmt::format("audio: clip path '{}' is not a resource path", key));
  } else {
    std::string file = world_.resources().contentDir() + "/" + key;
    // "Audio/a" and "Audio/a.wav" lead to the same file, though each spelling has its own cache
    // entry.
    if (!(file.size() > 4 && file.compare(file.size() - 4, 4, ".wav") == 0)) file += ".wav";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      Log::ErrorOnce("audio-clip:" + key, fmt::format("audio: no clip '{}' ({} is missing); it plays nothing", key, file));
    } else {
      std::string error;
      clip = AudioClip::LoadWav(file, error);
      if (clip) clip->path = key;
      else Log::ErrorOnce("audio-clip:" + key, fmt::format("audio: clip '{}' cannot be read ({}); it plays nothing", key, error));
    }
  }
  // Failures are cached as nullptr, so a file added later is not picked up under this path;
  // AddClip() can still replace the entry.
  clips_.emplace(key, clip);
  return clip;
}

void AudioSystem::AddClip(std::string path, std::shared_ptr<AudioClip> clip) {
  // The path is copied into the clip before the next line moves it away.
  if (clip) clip->path = path;
  clips_[std::move(path)] = std::move(clip);
}

AudioListener* AudioSystem::listener() const {
  for (auto& r : listeners_)
    if (AudioListener* l = r.Get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::Register(AudioSource* s) {
  if (s->registered_) return;
  s->registered_ = true;
  sources_.emplace_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
  if (!s->registered_) return;
  s->registered_ = false;
  // While OnPhase is walking the list the entry is only emptied, so its indices and saved count
  // stay valid; OnPhase erases it at the end.
  for (auto& r : sources_)
    if (r.Get() == s) r.Reset();
  if (!iterating_) std::erase_if(sources_, [](const Ref<AudioSource>& r) { return r.IsNone(); });
}

void AudioSystem::RegisterListener(AudioListener* l) {
  for (auto& r : listeners_)
    if (r.Get() == l) return;
  listeners_.emplace_back(l);
}

void AudioSystem::CheckListeners() {
  // Counted when sound is mixed, not as each registers: a listener added and destroyed in
  // the same frame (the 2D sound player's, beside the camera's) is no second listener.
  int live = 0;
  for (auto& r : listeners_)
    if (AudioListener* l = r.Get(); l && l->isActiveAndEnabled()) ++live;
  if (live > 1 && live != warnedListeners_)
    Log::Warn("audio: {} audio listeners are enabled; the first one is used", live);
  // Falling back to one listener or none resets the memory, so enabled counts of 2, 2, 3, 1, 2
  // warn at the first 2, at 3 and at the last 2.
  warnedListeners_ = live > 1 ? live : 0;
}

void AudioSystem::UnregisterListener(AudioListener* l) {
  // Empty references are dropped along with the listener itself.
  std::erase_if(listeners_, [l](const Ref<AudioListener>& r) { return r.IsNone() || r.Get() == l; });
}

VoiceParams AudioSystem::ParamsOf(const AudioSource& s) const {
  VoiceParams p;
  p.loop = s.loop;
  p.paused = s.paused_;
  p.pitch = std::clamp(s.pitch, 0.0f, 3.0f);
  p.position = s.transform().position();
  float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * master_;
  const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
  if (blend > 0) {
    Vec3 lp(0), right(1, 0, 0);
    if (AudioListener* l = listener()) {
      lp = l->transform().position();
      right = l->transform().right();
    }
    const Vec3 offset = p.position - lp;
    // The lower bound keeps the divisor above zero, and maxD is never below minD even if the
    // fields are set the wrong way round.
    const float minD = std::max(0.0001f, s.minDistance);
    const float maxD = std::max(minD, s.maxDistance);
    // Distance is capped at maxD, so logarithmic gain stops falling there. With minDistance 1, a
    // source 4 away gets 1/4; linear roll-off with maxDistance 5 also gives 1 - 3/4 = 0.25.
    const float d = std::min(glm::length(offset), maxD);
    float att = 1;
    if (d > minD) {
      if (s.rolloff == AudioRolloff::Logarithmic) att = minD / d;
      else att = maxD > minD ? 1.0f - (d - minD) / (maxD - minD) : 0.0f;
    }
    // Blends between unattenuated and attenuated gain: blend 0.5 with att 0.25 gives a factor of
    // 0.5 + 0.125 = 0.625.
    gain *= (1.0f - blend) + blend * att;
    const float len = glm::length(offset);
    // The dot product is 1 straight to the listener's right, -1 to the left and 0 ahead or behind.
    // A source on top of the listener has no direction and is centred.
    p.pan = len > 1e-5f ? blend * glm::dot(offset / len, right) : 0.0f;
  }
  p.gain = gain;
  return p;
}

void AudioSystem::StartVoice(AudioSource& s, double offset) {
  if (s.voice_) StopVoice(s);
  // Each start takes a new id, so a restarted source is a new voice to the backend.
  s.voice_ = nextVoice_++;
  s.position_ = offset;
  backend_->Start(s.voice_, s.clipData_, offset, ParamsOf(s), s.object().name(), world_.time().realtimeSinceStartup());
}

// Releases only the voice; the caller sets the source's state and position.
void AudioSystem::StopVoice(AudioSource& s) {
  if (!s.voice_) return;
  backend_->Stop(s.voice_, world_.time().realtimeSinceStartup());
  s.voice_ = 0;
}

void AudioSystem::OnPhase(Phase phase, float) {
  if (phase != Phase::PostLate) return;
  // Also runs while a warning is remembered, so that the memory is reset once the list has shrunk
  // to one.
  if (listeners_.size() > 1 || warnedListeners_) CheckListeners();
  const Time& t = world_.time();
  const double dt = t.unscaledDeltaTime();
  const uint64_t frame = t.frameCount();
  backend_->BeginFrame();
  iterating_ = true;
  // Sources registered during the walk lie beyond n and wait for the next frame.
  const size_t n = sources_.size();
  for (size_t i = 0; i < n; ++i) {
    AudioSource* s = sources_[i].Get();
    if (!s || s->state_ == AudioSource::State::Stopped) continue;
    // A sound counts from the frame after it was started, like every other timer.
    if (!s->paused_ && s->startFrame_ != frame) {
      const double pitch = std::clamp(s->pitch, 0.0f, 3.0f);
      if (s->state_ == AudioSource::State::Delayed) {
        s->delayLeft_ -= dt;
        if (s->delayLeft_ <= 1e-9) {
          // The overshoot becomes the starting offset, so the delay is not rounded up to whole
          // frames: 0.010 s left and a 0.016 s frame make it 0.006 s late, or 0.012 s into the
          // clip at pitch 2.
          double late = -s->delayLeft_;
          s->delayLeft_ = 0;
          s->state_ = AudioSource::State::Playing;
          StartVoice(*s, late * pitch);
        }
      } else {
        s->position_ += dt * pitch;
      }
      if (s->state_ == AudioSource::State::Playing) {
        const double len = s->clipData_ ? s->clipData_->length : 0;
        // The small tolerance keeps rounding in the summed position from costing an extra frame. A
        // source without clip data has length 0 and ends here.
        if (s->position_ + 1e-9 >= len) {
          if (s->loop && len > 0) {
            // Keeps the overshoot when looping: position 2.5 in a 2 second clip becomes 0.5. The
            // len > 0 test keeps fmod from dividing by zero.
            s->position_ = std::fmod(s->position_, len);
          } else {
            StopVoice(*s);
            s->state_ = AudioSource::State::Stopped;
            s->position_ = 0;
            continue;
          }
        }
      }
    }
    // Paused and newly started voices are updated too, so the backend learns of a pause and of
    // changes in volume or position.
    if (s->voice_) backend_->Update(s->voice_, ParamsOf(*s));
  }
  iterating_ = false;
  backend_->EndFrame();
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return r.IsNone(); });
}

}  // namespace engine
