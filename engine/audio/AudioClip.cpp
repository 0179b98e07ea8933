/*
 * Turns WAV files into clips in the mixer's format through SDL, and makes sample-free clips that
 * have only a length.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& file, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &buf, &len)) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kChannels, kRate) < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(buf);
    return nullptr;
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, len times
  // len_mult, not just the input.
  std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(cvt.len_mult) + 16);
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // len_cvt counts only after a conversion; a file already in the right format keeps its own byte
  // count.
  const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : static_cast<size_t>(len);
  auto clip = std::make_shared<AudioClip>();
  clip->samples.resize(bytes / sizeof(float));
  std::memcpy(clip->samples.data(), work.data(), clip->samples.size() * sizeof(float));
  // 96000 samples are 48000 stereo frames, which is 1 second.
  clip->length = static_cast<double>(clip->frames()) / kRate;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string path, double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = std::move(path);
  clip->length = seconds < 0 ? 0 : seconds;
  return clip;
}

}  // namespace engine
