/*
 * Mixes a fixed pool of voices into SDL's float output stream. The game thread starts, updates and
 * stops voices, while SDL calls Callback on its own thread to add up the active ones. Both sides
 * share voices_, so the game side takes the device lock around each access, and SDL holds that
 * same lock while the callback runs.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {

constexpr size_t kMaxVoices = 64;

class SdlAudioBackend : public AudioBackend {
 public:
  bool Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    inited_ = true;
    SDL_AudioSpec want{};
    want.freq = AudioClip::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = AudioClip::kChannels;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts for us
    if (device_ == 0) {
      error = SDL_GetError();
      return false;
    }
    // The device opens paused, so the pool gets its final size before the callback can run;
    // resizing it later would move voices while they are being mixed.
    voices_.resize(kMaxVoices);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  // Closing the device ends the callback before voices_ is destroyed. The two checks let this also
  // clean up after an Open that failed halfway.
  ~SdlAudioBackend() override {
    if (device_) SDL_CloseAudioDevice(device_);
    if (inited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Holding the lock for a whole frame makes its changes reach the mixer together. SDL lets the
  // same thread lock again, so Start, Update and Stop can nest inside, but each BeginFrame needs
  // its EndFrame.
  void BeginFrame() override { SDL_LockAudioDevice(device_); }
  void EndFrame() override { SDL_UnlockAudioDevice(device_); }

  void Start(uint32_t voice, std::shared_ptr<const AudioClip> clip, double offset, const VoiceParams& p,
             const std::string&, double) override {
    SDL_LockAudioDevice(device_);
    Voice* slot = nullptr;
    for (auto& v : voices_)
      if (!v.active) {
        slot = &v;
        break;
      }
    if (!slot) {
      // Every voice busy: the oldest one gives way.
      slot = &*std::min_element(voices_.begin(), voices_.end(),
                                [](const Voice& a, const Voice& b) { return a.id < b.id; });
    }
    slot->id = voice;
    slot->clip = std::move(clip);
    slot->frame = offset * AudioClip::kRate;
    slot->params = p;
    // A null or empty clip leaves the slot inactive, so the callback does not touch its samples.
    slot->active = slot->clip && !slot->clip->samples.empty();
    SDL_UnlockAudioDevice(device_);
  }

  void Update(uint32_t voice, const VoiceParams& p) override {
    SDL_LockAudioDevice(device_);
    for (auto& v : voices_)
      if (v.id == voice) v.params = p;
    SDL_UnlockAudioDevice(device_);
  }

  void Stop(uint32_t voice, double) override {
    SDL_LockAudioDevice(device_);
    for (auto& v : voices_)
      if (v.id == voice) {
        v.active = false;
        v.id = 0;
        v.clip.reset();  // freed here, never on the mixing thread
      }
    SDL_UnlockAudioDevice(device_);
  }

 private:
  struct Voice {
    uint32_t id = 0;
    std::shared_ptr<const AudioClip> clip;
    double frame = 0;
    VoiceParams params;
    bool active = false;
  };

  // Samples are interleaved left and right, which the index arithmetic below takes for granted:
  // frame a sits at a * 2 and a * 2 + 1.
  static void Callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = len / static_cast<int>(sizeof(float) * AudioClip::kChannels);
    std::memset(stream, 0, static_cast<size_t>(len));
    for (auto& v : self->voices_) {
      // A skipped voice does not advance, so a paused one resumes at the frame where it stopped.
      if (!v.active || v.params.paused || v.params.gain <= 0) continue;
      const float* src = v.clip->samples.data();
      const double count = static_cast<double>(v.clip->frames());
      const float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
      // Pan only lowers the far side: at pan 0.5 the left gain is halved and the right stays full;
      // at 0 both are full.
      const float gl = v.params.gain * std::min(1.0f, 1.0f - pan);
      const float gr = v.params.gain * std::min(1.0f, 1.0f + pan);
      const double step = std::max(0.0f, v.params.pitch);
      for (int i = 0; i < frames; ++i) {
        if (v.frame >= count) {
          if (!v.params.loop) {
            v.active = false;
            break;
          }
          // Subtracting rather than zeroing keeps the fraction: with 100 frames, position 100.25
          // becomes 0.25, so the loop stays in step.
          v.frame -= count;
        }
        size_t a = static_cast<size_t>(v.frame);
        // The neighbour to blend with. The last frame blends into frame 0 when looping, otherwise
        // with itself, which avoids reading past the end.
        size_t b = a + 1 < v.clip->frames() ? a + 1 : (v.params.loop ? 0 : a);
        // At position 10.25 the output is three quarters of frame 10 and one quarter of frame 11.
        float f = static_cast<float>(v.frame - static_cast<double>(a));
        float l = src[a * 2] + (src[b * 2] - src[a * 2]) * f;
        float r = src[a * 2 + 1] + (src[b * 2 + 1] - src[a * 2 + 1]) * f;
        out[i * 2] += l * gl;
        out[i * 2 + 1] += r * gr;
        v.frame += step;
      }
    }
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }

  SDL_AudioDeviceID device_ = 0;
  bool inited_ = false;
  std::vector<Voice> voices_;
};

}  // namespace

// On failure the half-opened backend is destroyed on return, which releases whatever Open had
// acquired.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend(std::string& error) {
  auto b = std::make_unique<SdlAudioBackend>();
  if (!b->Open(error)) return nullptr;
  return b;
}

}  // namespace engine
