#pragma once
// Where the audio system sends its voices. The system decides what plays, for how long and
// how loud (so every backend hears the same thing); a backend only makes it heard.
// RecordingAudioBackend keeps what it was told for tests and headless runs; the SDL2
// backend (AudioSystem::OpenDevice) mixes the voices into the sound device.
#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct VoiceParams {
  float gain = 1;   // master × volume × mute × distance attenuation
  float pan = 0;    // -1 left … 1 right
  float pitch = 1;
  bool loop = false;
  bool paused = false;
  Vec3 position{0}; // the source's world position
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Called around each frame's batch of calls (the SDL backend locks its mixer once).
  virtual void BeginFrame() {}
  virtual void EndFrame() {}
  virtual void Start(uint32_t voice, std::shared_ptr<const AudioClip> clip, double offsetSeconds,
                     const VoiceParams& params, const std::string& objectName, double realTime) = 0;
  virtual void Update(uint32_t voice, const VoiceParams& params) = 0;
  virtual void Stop(uint32_t voice, double realTime) = 0;
};

class RecordingAudioBackend : public AudioBackend {
 public:
  struct Event {
    enum Kind { Start, Stop, Pause, Resume };
    Kind kind;
    uint32_t voice;
    std::string clip;
    std::string object;
    float gain = 0;
    float pitch = 1;
    bool loop = false;
    double offset = 0;     // playback position at the start
    double realTime = 0;   // real seconds since the world began
    Vec3 position{0};
  };
  struct Voice {
    std::string clip;
    std::string object;
    VoiceParams params;
  };

  // Events beyond this many drop the oldest (long headless runs). Once it has filled up, the
  // record reuses its own storage: recording allocates nothing in a steady run.
  explicit RecordingAudioBackend(size_t maxEvents = 4096) : maxEvents_(maxEvents) {}

  const std::vector<Event>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }
  // Voices playing now (paused ones included), by voice id.
  const std::map<uint32_t, Voice>& voices() const { return voices_; }
  // Clip paths of the voices playing now and not paused, in start order.
  std::vector<std::string> PlayingClips() const;
  int StartCount(const std::string& clip) const;

  void Start(uint32_t voice, std::shared_ptr<const AudioClip> clip, double offsetSeconds, const VoiceParams& params,
             const std::string& objectName, double realTime) override;
  void Update(uint32_t voice, const VoiceParams& params) override;
  void Stop(uint32_t voice, double realTime) override;

 private:
  // A new event at the end, its strings written over a dropped event's storage.
  Event& Push(Event::Kind kind, uint32_t voice, const std::string& clip, const std::string& object);
  size_t maxEvents_;
  std::vector<Event> events_;
  std::vector<Event> spare_;  // dropped events, kept for their strings
  std::map<uint32_t, Voice> voices_;
  std::vector<decltype(voices_)::node_type> spareVoices_;  // ended voices, kept for their nodes
};

}  // namespace engine
