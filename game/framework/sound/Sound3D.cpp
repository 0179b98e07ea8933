/*
 * Plays each effect on a scene object of its own, placed at a world position. PlayEffect builds
 * the object and files its source under a new id in the per-world State; the queries look it up
 * there, and LateUpdate destroys objects whose source has stopped. Without a registered player in
 * the world, effects still start, but that clean-up does not run.
 */
#include "game/framework/sound/Sound3D.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/framework/sound/Sound2D.h"
#include "game/framework/core/WorldStatics.h"

#include <map>

namespace game {

namespace {
// The unnamed namespace makes this a different type from the State in Sound2D.cpp, so the two
// players count their ids separately.
struct State {
  engine::Ref<Sound3D> _instance;
  std::map<int, engine::Ref<engine::AudioSource>> sAudioEffectSources;
  int sAutomaticId = 0;
};

State* S() { return WorldStatics::Current<State>(); }
}  // namespace

Sound3D* Sound3D::instance() {
  State* s = S();
  return s ? s->_instance.Get() : nullptr;
}

void Sound3D::Awake() {
  WorldStatics::For<State>(world())._instance = this;
  mWaitRemoveList.reserve(16);
}

void Sound3D::OnDestroy() {
  State& s = WorldStatics::For<State>(world());
  if (s._instance.Get() == this) s._instance = nullptr;
}

int Sound3D::PlayEffect(const engine::Vec3& pos, std::string_view clipResName, float minDistance, bool isLoop,
                        float delay, float volume, std::string_view key) {
  State* s = S();
  engine::World* world = engine::World::Current();
  if (!s || !world) return 0;
  const int id = ++s->sAutomaticId;
  // Created inactive so that clip, volume and playOnAwake are all set before activation can start
  // the sound.
  engine::SceneObject* go = world->CreateObjectInactive(key.empty() ? std::string("Audio") : std::string(key));
  go->transform().SetPosition(pos);
  auto* source = go->AddComponent<engine::AudioSource>();
  s->sAudioEffectSources[id] = source;
  source->SetClip(std::string(clipResName));
  source->loop = isLoop;
  source->mute = Sound2D::IsSoundEffectMute();
  source->volume = volume;
  source->spatialBlend = 1;
  source->rolloff = engine::AudioRolloff::Logarithmic;
  source->minDistance = minDistance;
  // Plays on creation unless it has to wait.
  source->playOnAwake = delay <= 0;
  go->SetActive(true);
  // Comes after activation, with playOnAwake off, so the delay alone decides when the sound
  // starts.
  if (delay > 0) source->PlayDelayed(delay);
  return id;
}

engine::AudioSource* Sound3D::QueryEffect(int id) {
  State* s = S();
  if (!s) return nullptr;
  auto it = s->sAudioEffectSources.find(id);
  return it == s->sAudioEffectSources.end() ? nullptr : it->second.Get();
}

float Sound3D::GetEffectTime(int id) {
  engine::AudioSource* src = QueryEffect(id);
  return src ? src->time() : 0.f;
}

bool Sound3D::IsEffectPlaying(int id) {
  engine::AudioSource* src = QueryEffect(id);
  return src && src->isPlaying();
}

void Sound3D::LateUpdate() {
  State& s = WorldStatics::For<State>(world());
  if (s.sAudioEffectSources.empty()) return;
  // Ended ids are collected first and erased afterwards, because erasing a map entry inside the
  // range-for would invalidate its iterator. The member list keeps its storage between frames.
  mWaitRemoveList.clear();
  for (auto& [id, ref] : s.sAudioEffectSources) {
    engine::AudioSource* src = ref.Get();
    if (!src || !src->isPlaying()) mWaitRemoveList.push_back(id);
  }
  for (int id : mWaitRemoveList) {
    auto it = s.sAudioEffectSources.find(id);
    // The source may already be gone, destroyed elsewhere; then only the map entry is left to
    // remove.
    if (engine::AudioSource* src = it->second.Get()) world().Destroy(&src->object());
    s.sAudioEffectSources.erase(it);
  }
}

}  // namespace game
