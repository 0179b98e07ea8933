#pragma once
// A sound clip, decoded once into the mixer's format (32-bit float, stereo, 48 kHz) and
// shared by every source that plays it. Clips are found by resource path:
// "Audio/Sound/Button" is content/Audio/Sound/Button.wav.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
  static constexpr int kRate = 48000;
  static constexpr int kChannels = 2;

  std::string path;
  double length = 0;            // seconds
  std::vector<float> samples;   // interleaved stereo at kRate; may be empty (silent clip)

  size_t frames() const { return samples.size() / kChannels; }

  // Decodes a WAV file; nullptr (with `error` set) when it cannot be read.
  static std::shared_ptr<AudioClip> LoadWav(const std::string& file, std::string& error);
  // A clip of silence with a given length (tests, generated content).
  static std::shared_ptr<AudioClip> Silent(std::string path, double seconds);
};

}  // namespace engine
