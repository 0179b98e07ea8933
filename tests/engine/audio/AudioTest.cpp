/*
 * Plays sources in a test world against a backend that writes down starts, stops and pauses
 * instead of making sound. Audio ties the world, the audio system and that recorder together and
 * adds a silent 0.5 s clip. A test sets up a source, plays it, steps frames and reads the events
 * or the parameters of the running voices. Volume, mute and position reach a voice as frames pass,
 * so gain and pan are read after a step. Lookup by path uses a real WAV in a temporary directory,
 * and one test replaces the recorder with an SDL device.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

using engine::AudioSource;
using engine::AudioSystem;
using Event = engine::RecordingAudioBackend::Event;
using testing_support::TestWorld;

namespace {

struct Audio {
  TestWorld w;
  // Declaration order matters: members are initialised in this order, sys is taken from w and rec
  // from sys. rec is valid only while the system still records; once OpenDevice succeeds,
  // recording() returns null and rec must not be used.
  AudioSystem& sys;
  engine::RecordingAudioBackend& rec;
  explicit Audio(testing_support::TestWorldOptions o = {})
      : w(o), sys(w->Service<AudioSystem>()), rec(*sys.recording()) {
    // Registered by path, so sources find the clip without a sound file on disk.
    sys.AddClip("Audio/Test/Beep", engine::AudioClip::Silent("", 0.5));
  }
  AudioSource* Source(const char* name = "speaker", const char* clip = "Audio/Test/Beep") {
    auto* s = w.Create(name)->AddComponent<AudioSource>();
    s->SetClip(clip);
    return s;
  }
  // Counts over everything the recorder still holds, not just the last frame.
  int Count(Event::Kind k) const {
    int n = 0;
    for (auto& e : rec.events()) n += e.kind == k;
    return n;
  }
};

// A full record drops its oldest half and reuses what it dropped: what it keeps is exact.
TEST(AudioRecording, AFullRecordKeepsItsLatestEventsExactly) {
  engine::RecordingAudioBackend rec(8);
  auto name = [](const char* what, uint32_t v) { return std::string(what) + " number " + std::to_string(v) + " (long)"; };
  // 21 starts and 11 stops for the odd voices make 32 events for a record of 8, so it overflows
  // several times.
  for (uint32_t v = 1; v <= 21; ++v) {
    engine::VoiceParams p;
    p.gain = static_cast<float>(v) / 100;
    // Every text and number is derived from v, so an entry that reused old storage and kept a
    // stale field no longer agrees with its voice number.
    rec.Start(v, engine::AudioClip::Silent(name("clip", v), 1), 0, p, name("object", v), v);
    if (v % 2) rec.Stop(v, v + 0.5);
  }
  const auto& events = rec.events();
  ASSERT_GE(events.size(), 4u);
  ASSERT_LE(events.size(), 8u);
  for (size_t i = 1; i < events.size(); ++i) EXPECT_LE(events[i - 1].voice, events[i].voice) << "oldest first";
  const Event& last = events.back();
  EXPECT_EQ(last.kind, Event::Stop);
  EXPECT_EQ(last.voice, 21u);
  EXPECT_EQ(last.clip, name("clip", 21));
  EXPECT_EQ(last.object, name("object", 21));
  EXPECT_DOUBLE_EQ(last.realTime, 21.5);
  for (const Event& e : events) {
    EXPECT_EQ(e.clip, name("clip", e.voice));
    EXPECT_EQ(e.object, name("object", e.voice));
    if (e.kind == Event::Start) {
      EXPECT_FLOAT_EQ(e.gain, static_cast<float>(e.voice) / 100);
    }
  }
  // Running voices are kept apart from the event record. Voice 2 still plays with its right names
  // although its start was dropped long ago; 2, 4, up to 20 make ten.
  ASSERT_EQ(rec.voices().size(), 10u) << "the even voices play on";
  for (const auto& [id, voice] : rec.voices()) {
    EXPECT_EQ(id % 2, 0u);
    EXPECT_EQ(voice.clip, name("clip", id));
    EXPECT_EQ(voice.object, name("object", id));
  }
}

// The same figures must come out at time scale 1 and 0, because both the delay and the clip run on
// real time.
TEST(AudioSource, DelayedSourcePlaysDuringItsDelayAndStartsAfterItOnRealTime) {
  for (float timeScale : {1.0f, 0.0f}) {
    SCOPED_TRACE(timeScale);
    Audio a;
    a.w->time().SetTimeScale(timeScale);
    auto* s = a.Source();
    s->PlayDelayed(0.25f);
    // A source counts as playing during its delay, while the backend has not yet been told of a
    // start.
    EXPECT_TRUE(s->isPlaying());
    a.w.Step(14);  // 0.233 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(a.Count(Event::Start), 0);
    EXPECT_EQ(s->time(), 0.0f);
    a.w.Step(1);  // 0.25 s
    ASSERT_EQ(a.Count(Event::Start), 1);
    EXPECT_EQ(a.rec.events()[0].clip, "Audio/Test/Beep");
    EXPECT_EQ(a.rec.events()[0].object, "speaker");
    EXPECT_NEAR(a.rec.events()[0].realTime, 0.25, 1e-6);
    // 29 frames after the start are 0.483 s; the 30th reaches 0.5 s and ends the clip.
    a.w.Step(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29.0f / 60, 1e-4f);
    a.w.Step(1);  // the 0.5 s clip is over
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(a.Count(Event::Stop), 1);
    EXPECT_TRUE(a.rec.voices().empty());
  }
}

TEST(AudioSource, FinishedClipStopsLoopingClipWrapsPauseHolds) {
  Audio a;
  auto* once = a.Source("once");
  auto* looped = a.Source("looped");
  looped->loop = true;
  once->Play();
  looped->Play();
  EXPECT_TRUE(once->isPlaying());
  a.w.Step(45);  // 0.75 s
  EXPECT_FALSE(once->isPlaying());
  EXPECT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looped->isPlaying());
  // 0.75 s into a 0.5 s loop is 0.25 s. The source that does not loop is over by then and reads
  // zero.
  EXPECT_NEAR(looped->time(), 0.25f, 1e-4f);
  looped->Pause();
  EXPECT_FALSE(looped->isPlaying());
  a.w.Step(30);
  EXPECT_NEAR(looped->time(), 0.25f, 1e-4f);
  EXPECT_TRUE(a.rec.PlayingClips().empty());
  // Goes on from the held position: six frames add 0.1 s to 0.25 s. The backend sees a Resume, not
  // a second Start.
  looped->UnPause();
  a.w.Step(6);
  EXPECT_NEAR(looped->time(), 0.35f, 1e-4f);
  EXPECT_EQ(a.Count(Event::Pause), 1);
  EXPECT_EQ(a.Count(Event::Resume), 1);
  looped->SetEnabled(false);  // disabling stops it
  EXPECT_FALSE(looped->isPlaying());
  EXPECT_TRUE(a.rec.voices().empty());
}

TEST(AudioMix, MasterVolumeAndMuteAreApplied) {
  // The gain is volume times master, held to at most 1, and zero when muted: 0.5 times 0.5 gives
  // 0.25, and a volume of 2 still gives 1.
  struct Case {
    float volume, master;
    bool mute;
    float gain;
  } cases[] = {{1, 1, false, 1}, {0.5f, 0.5f, false, 0.25f}, {0.8f, 1, true, 0}, {1, 0, false, 0}, {2, 1, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    Audio a;
    a.sys.SetMasterVolume(c.master);
    auto* s = a.Source();
    s->volume = c.volume;
    s->mute = c.mute;
    s->loop = true;
    s->Play();
    a.w.Step(1);
    ASSERT_EQ(a.rec.voices().size(), 1u);
    EXPECT_NEAR(a.rec.voices().begin()->second.params.gain, c.gain, 1e-6f);
  }
  // Changes apply to a voice that is already playing.
  Audio a;
  auto* s = a.Source();
  s->loop = true;
  s->Play();
  a.w.Step(1);
  s->mute = true;
  a.w.Step(1);
  EXPECT_EQ(a.rec.voices().begin()->second.params.gain, 0.0f);
  s->mute = false;
  a.sys.SetMasterVolume(0.5f);
  a.w.Step(1);
  EXPECT_NEAR(a.rec.voices().begin()->second.params.gain, 0.5f, 1e-6f);
}

TEST(AudioMix, DistanceRolloffAndPanFollowTheListener) {
  // The expected gain mixes the flat 2D level of 1 with the rolloff by blend: at distance 10 the
  // logarithmic curve gives 5 / 10, so a blend of 0.5 gives 0.5 + 0.25 = 0.75. The linear curve
  // there gives (15 - 10) / (15 - 5) = 0.5.
  struct Case {
    engine::AudioRolloff rolloff;
    float blend;
    float x;  // source position on the listener's right
    float gain;
  } cases[] = {
      {engine::AudioRolloff::Logarithmic, 1, 10, 0.5f},    // min 5 / 10
      {engine::AudioRolloff::Logarithmic, 1, 3, 1},        // inside min distance
      {engine::AudioRolloff::Logarithmic, 0.5f, 10, 0.75f},
      {engine::AudioRolloff::Linear, 1, 10, 0.5f},         // halfway from 5 to 15
      {engine::AudioRolloff::Linear, 1, 40, 0},            // beyond max distance
      {engine::AudioRolloff::Logarithmic, 0, 40, 1},       // 2D
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x * 10 + c.blend);
    Audio a;
    auto* ear = a.w.Create("ear");
    ear->AddComponent<engine::AudioListener>();
    // Listener and source sit away from the origin, so a distance measured from the origin instead
    // of the listener would give wrong gains.
    ear->transform().SetPosition({0, 0, 100});
    auto* s = a.Source();
    s->transform().SetPosition({c.x, 0, 100});
    s->spatialBlend = c.blend;
    s->rolloff = c.rolloff;
    s->minDistance = 5;
    s->maxDistance = 15;
    s->loop = true;
    s->Play();
    a.w.Step(1);
    const auto& p = a.rec.voices().begin()->second.params;
    EXPECT_NEAR(p.gain, c.gain, 1e-5f);
    // A source straight to the right pans fully in 3D, and the blend scales it down to the centre
    // for 2D.
    EXPECT_NEAR(p.pan, c.blend, 1e-5f);  // straight to the right
  }
}

// A player that brings its own listener into a scene whose camera has one, and removes it at
// once, never had two; two that stay are warned of once, and again only when a third comes.
TEST(AudioMix, ASecondListenerIsWarnedOfOnlyWhileItStays) {
  Audio a;
  auto warnings = [&] {
    int n = 0;
    for (auto& l : a.w.log().lines()) n += l.text.find("audio listeners are enabled") != std::string::npos;
    return n;
  };
  a.w.Create("camera")->AddComponent<engine::AudioListener>();
  auto* extra = a.w.Create("sound player")->AddComponent<engine::AudioListener>();
  // No frame has run since the second listener was added, so the pair is gone before a step could
  // find it.
  a.w->Destroy(extra);
  a.w.Step(3);
  EXPECT_EQ(warnings(), 0);
  EXPECT_EQ(a.sys.listener()->object().name(), "camera");

  a.w.Create("second")->AddComponent<engine::AudioListener>();
  a.w.Step(3);
  EXPECT_EQ(warnings(), 1);
  a.w.Create("third")->AddComponent<engine::AudioListener>();
  a.w.Step(3);
  EXPECT_EQ(warnings(), 2);
}

TEST(AudioClips, MissingClipPlaysNothingAndLogsOnce) {
  // What was logged once is remembered outside the world, so an earlier test could otherwise use
  // up the one line expected here.
  engine::Log::ClearOnce();
  Audio a;
  auto* s1 = a.Source("a", "Audio/Nowhere/Gone");
  auto* s2 = a.Source("b", "Audio/Nowhere/Gone");
  s1->Play();
  s2->PlayDelayed(0.1f);
  // Three attempts from two sources, and still one line: the missing clip is remembered by its
  // path, not by who asked.
  s1->Play();
  EXPECT_FALSE(s1->isPlaying());
  EXPECT_FALSE(s2->isPlaying());
  a.w.Step(20);
  EXPECT_TRUE(a.rec.events().empty());
  int lines = 0;
  for (auto& l : a.w.log().lines()) lines += l.text.find("Audio/Nowhere/Gone") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(a.w.log().Errors(), 1);
}

// A 16-bit mono PCM WAV of `seconds` of a sine tone.
void WriteWav(const std::filesystem::path& file, double seconds, int rate) {
  std::filesystem::create_directories(file.parent_path());
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::ofstream f(file, std::ios::binary);
  // Writes the bytes as they lie in memory. WAV is little-endian, so the machine running the test
  // has to be as well.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  // The size leaves out the first 8 of the 44 header bytes. 0.1 s at 22050 Hz is 2205 frames, 4410
  // bytes of samples and 4446 here.
  u32(36 + frames * 2);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(frames * 2);
  // The peak of 8000 stays well inside 16 bits, and going through int16_t keeps the sign bits of
  // negative samples.
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))));
}

// A content directory that exists as long as the object. The process id in its name keeps test
// runs side by side from deleting each other's files.
struct WavContent {
  std::filesystem::path dir;
  WavContent() {
    dir = std::filesystem::temp_directory_path() / ("gooler-audio-" + std::to_string(::getpid()));
    WriteWav(dir / "Audio/Sound/Button.wav", 0.1, 22050);
  }
  ~WavContent() {
    std::error_code ec;
    // The error code form does not throw when removal fails, which matters in a destructor.
    std::filesystem::remove_all(dir, ec);
  }
};

TEST(AudioClips, WavClipsAreFoundByResourcePath) {
  // Declared before the world that reads from it, so the directory is removed only after that
  // world is gone.
  WavContent content;
  testing_support::TestWorldOptions o;
  o.contentDir = content.dir.string();
  Audio a(o);
  auto clip = a.sys.LoadClip("Audio/Sound/Button");
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->length, 0.1, 1e-3);
  // The WAV has 22050 frames a second but the loaded clip is counted at kRate, so loading has to
  // resample it.
  EXPECT_EQ(clip->frames(), static_cast<size_t>(std::lround(clip->length * engine::AudioClip::kRate)));
  EXPECT_EQ(a.sys.LoadClip("Audio/Sound/Button"), clip);  // cached
  // A path that climbs out of the content directory finds nothing.
  EXPECT_EQ(a.sys.LoadClip("../outside"), nullptr);
  auto* s = a.Source("btn", "Audio/Sound/Button");
  s->Play();
  a.w.Step(7);  // 0.117 s
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(a.rec.StartCount("Audio/Sound/Button"), 1);
}

TEST(AudioDevice, MixesThroughSdlWhenADeviceOpens) {
  WavContent content;
  // The final 0 keeps a driver already chosen in the environment; otherwise the silent dummy
  // driver is used.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing_support::TestWorldOptions o;
  o.contentDir = content.dir.string();
  Audio a(o);
  auto* s = a.Source("btn", "Audio/Sound/Button");
  s->loop = true;
  s->Play();
  // The source is already playing when the device opens, so the change of backend happens with a
  // voice under way.
  if (!a.sys.OpenDevice()) GTEST_SKIP() << "no SDL audio driver here";
  EXPECT_EQ(a.sys.recording(), nullptr);
  a.w.Step(10);
  EXPECT_TRUE(s->isPlaying());
  s->Stop();
  a.w.Step(1);
}

TEST(AudioFields, SourceFieldsFromData) {
  TestWorld w;
  const auto* type = engine::FieldRegistry::Find("AudioSource");
  ASSERT_NE(type, nullptr);
  auto* o = w->CreateObjectInactive("src");
  auto* s = static_cast<AudioSource*>(type->add(*o));
  engine::LoadContext ctx(w.world());
  EXPECT_TRUE(type->setField(*s, "rolloff", engine::Json("Linear"), ctx));
  // The clip is named before it is registered below. That works because it is not needed until
  // activation, when playOnAwake starts it without a step.
  EXPECT_TRUE(type->setField(*s, "clip", engine::Json("Audio/Test/Beep"), ctx));
  EXPECT_TRUE(type->setField(*s, "playOnAwake", engine::Json(true), ctx));
  EXPECT_TRUE(type->setField(*s, "minDistance", engine::Json(5), ctx));
  EXPECT_EQ(s->rolloff, engine::AudioRolloff::Linear);
  w->Service<AudioSystem>().AddClip("Audio/Test/Beep", engine::AudioClip::Silent("", 1));
  o->SetActive(true);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NE(engine::FieldRegistry::Find("AudioListener"), nullptr);
}

}  // namespace
