#pragma once
// The world's audio: advances every playing source on real time after LateUpdate, works out
// how loud and where each is heard (master volume, mute, volume, distance to the listener,
// spatial blend, roll-off) and hands the voices to a backend. The default backend records
// (tests and headless runs); the window build calls OpenDevice() for SDL2 sound.
//
//   auto& audio = world.Service<engine::AudioSystem>();
//   audio.SetMasterVolume(0.5f);
//   audio.recording()->PlayingClips();   // tests
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;

class AudioSystem : public WorldService {
 public:
  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  void SetMasterVolume(float volume);
  float masterVolume() const { return master_; }

  // Opens the sound device through SDL2 and mixes there from now on. False (logged) when
  // no device can be opened; the recording backend stays.
  bool OpenDevice();
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }
  // The recording backend when it is the one in use, else nullptr.
  RecordingAudioBackend* recording();

  // The clip behind a resource path ("Audio/Sound/Button" → content/Audio/Sound/Button.wav),
  // cached; nullptr when there is none (logged once per path).
  std::shared_ptr<const AudioClip> LoadClip(std::string_view path);
  // Clips held in memory (tests, generated sounds); they take precedence over files.
  void AddClip(std::string path, std::shared_ptr<AudioClip> clip);

  AudioListener* listener() const;

  // --- used by the components ---------------------------------------------------------
  void Register(AudioSource* s);
  void Unregister(AudioSource* s);
  void RegisterListener(AudioListener* l);
  void UnregisterListener(AudioListener* l);
  void StartVoice(AudioSource& s, double offset);
  void StopVoice(AudioSource& s);

  void OnPhase(Phase phase, float dt) override;

 private:
  VoiceParams ParamsOf(const AudioSource& s) const;
  // Warns, once for each new count, while more than one listener is enabled.
  void CheckListeners();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  RecordingAudioBackend* recording_ = nullptr;
  std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
  int warnedListeners_ = 0;  // how many were enabled when that was last warned of
  float master_ = 1;
  uint32_t nextVoice_ = 1;
  bool iterating_ = false;
};

}  // namespace engine
