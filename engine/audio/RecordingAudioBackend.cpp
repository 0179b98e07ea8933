#include "engine/audio/AudioBackend.h"

namespace engine {

void RecordingAudioBackend::Push(Event e) {
  if (maxEvents_ > 0 && events_.size() >= maxEvents_) events_.erase(events_.begin(), events_.begin() + events_.size() / 2);
  events_.push_back(std::move(e));
}

std::vector<std::string> RecordingAudioBackend::PlayingClips() const {
  std::vector<std::string> out;
  for (auto& [id, v] : voices_)
    if (!v.params.paused) out.push_back(v.clip);
  return out;
}

int RecordingAudioBackend::StartCount(const std::string& clip) const {
  int n = 0;
  for (auto& e : events_) n += e.kind == Event::Start && e.clip == clip;
  return n;
}

void RecordingAudioBackend::Start(uint32_t voice, std::shared_ptr<const AudioClip> clip, double offset,
                                  const VoiceParams& p, const std::string& objectName, double realTime) {
  std::string path = clip ? clip->path : std::string();
  voices_[voice] = Voice{path, objectName, p};
  Push(Event{Event::Start, voice, path, objectName, p.gain, p.pitch, p.loop, offset, realTime, p.position});
}

void RecordingAudioBackend::Update(uint32_t voice, const VoiceParams& p) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (p.paused != it->second.params.paused)
    Push(Event{p.paused ? Event::Pause : Event::Resume, voice, it->second.clip, it->second.object, p.gain, p.pitch,
               p.loop, 0, 0, p.position});
  it->second.params = p;
}

void RecordingAudioBackend::Stop(uint32_t voice, double realTime) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  Push(Event{Event::Stop, voice, it->second.clip, it->second.object, it->second.params.gain, it->second.params.pitch,
             it->second.params.loop, 0, realTime, it->second.params.position});
  voices_.erase(it);
}

}  // namespace engine
