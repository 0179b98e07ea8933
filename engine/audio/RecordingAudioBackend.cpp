/*
 * Logs audio calls in memory and plays no sound. Start, Update and Stop keep a map of current
 * voices and report changes through Push, which appends one event and hands it back for the caller
 * to fill in. Dropped events and stopped voices move to spare lists, from which later calls take
 * them before making new ones.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>

namespace engine {

// The returned reference points into events_ and holds only until the next Push. A reused event
// still carries its former gain, offset and times, so callers must set them all.
RecordingAudioBackend::Event& RecordingAudioBackend::Push(Event::Kind kind, uint32_t voice, const std::string& clip,
                                                          const std::string& object) {
  if (maxEvents_ > 0 && events_.size() >= maxEvents_) {
    // The older half goes in one sweep: with a limit of 6, the three oldest are rotated to the
    // tail and moved to spare_, three stay, and the new event makes four. A limit of 0 keeps
    // everything.
    const auto half = static_cast<std::ptrdiff_t>(events_.size() / 2);
    std::rotate(events_.begin(), events_.begin() + half, events_.end());
    for (auto it = events_.end() - half; it != events_.end(); ++it) spare_.push_back(std::move(*it));
    events_.resize(events_.size() - static_cast<size_t>(half));
  }
  if (spare_.empty()) {
    events_.push_back(Event{kind, voice, clip, object});
  } else {
    events_.push_back(std::move(spare_.back()));
    spare_.pop_back();
    Event& e = events_.back();
    e.kind = kind;
    e.voice = voice;
    e.clip = clip;
    e.object = object;
  }
  return events_.back();
}

std::vector<std::string> RecordingAudioBackend::PlayingClips() const {
  std::vector<std::string> out;
  for (auto& [id, v] : voices_)
    if (!v.params.paused) out.push_back(v.clip);
  return out;
}

// Counts only events still in the log, so starts already dropped by Push are missing from the
// result.
int RecordingAudioBackend::StartCount(const std::string& clip) const {
  int n = 0;
  for (auto& e : events_) n += e.kind == Event::Start && e.clip == clip;
  return n;
}

void RecordingAudioBackend::Start(uint32_t voice, std::shared_ptr<const AudioClip> clip, double offset,
                                  const VoiceParams& p, const std::string& objectName, double realTime) {
  static const std::string kNoClip;
  const std::string& path = clip ? clip->path : kNoClip;
  auto it = voices_.find(voice);
  if (it == voices_.end()) {
    if (spareVoices_.empty()) {
      it = voices_.emplace(voice, Voice{}).first;
    } else {
      auto node = std::move(spareVoices_.back());
      spareVoices_.pop_back();
      node.key() = voice;
      it = voices_.insert(std::move(node)).position;
    }
  }
  Voice& v = it->second;
  v.clip = path;
  v.object = objectName;
  v.params = p;
  Event& e = Push(Event::Start, voice, path, objectName);
  e.gain = p.gain;
  e.pitch = p.pitch;
  e.loop = p.loop;
  e.offset = offset;
  e.realTime = realTime;
  e.position = p.position;
}

void RecordingAudioBackend::Update(uint32_t voice, const VoiceParams& p) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  // Compared before params is overwritten below; only a change of the paused flag is logged, other
  // changes just update the voice.
  if (p.paused != it->second.params.paused) {
    Event& e = Push(p.paused ? Event::Pause : Event::Resume, voice, it->second.clip, it->second.object);
    e.gain = p.gain;
    e.pitch = p.pitch;
    e.loop = p.loop;
    e.offset = e.realTime = 0;
    e.position = p.position;
  }
  it->second.params = p;
}

void RecordingAudioBackend::Stop(uint32_t voice, double realTime) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  const Voice& v = it->second;
  Event& e = Push(Event::Stop, voice, v.clip, v.object);
  e.gain = v.params.gain;
  e.pitch = v.params.pitch;
  e.loop = v.params.loop;
  e.offset = 0;
  e.realTime = realTime;
  e.position = v.params.position;
  // Must come last: v refers into the node that is extracted here.
  spareVoices_.push_back(voices_.extract(it));
}

}  // namespace engine
