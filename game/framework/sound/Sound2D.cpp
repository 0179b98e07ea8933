/*
 * Plays effects and music through audio sources added to the object of the registered Sound2D
 * component. The static calls work on one State per world: Awake registers the player there,
 * PlayEffect takes an idle source or adds one and files it under a new id, and LateUpdate forgets
 * ids whose source has stopped. Mute switches are read from the preferences on first use, then
 * served from State. Sources are held by Ref, so each use checks that the source still exists.
 */
#include "game/framework/sound/Sound2D.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/tween/Tween.h"
#include "game/framework/core/WorldStatics.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace game {

namespace {
constexpr std::string_view kEffectMuteKey = "IsSoundEffectMute";
constexpr std::string_view kBackgroundMuteKey = "IsBackgroundMute";

// What the player keeps for the whole run (one set per world).
struct State {
  engine::Ref<Sound2D> _instance;
  // While true, the cached flag below has not been loaded yet; the first read or set clears it.
  bool sFirstReadSoundEffectMute = true;
  bool sIsSoundEffectMute = false;
  bool sFirstReadBackgroundMute = true;
  bool sIsBackgroundMute = false;
  engine::Ref<engine::AudioSource> sAudioBackgroundSource;
  // Lets PlayBackground recognise a request for the music that is already playing.
  std::string sLastClipResName;
  // Effects in play by id. Ids only grow, so appending keeps it sorted; a flat list keeps its
  // storage from one hit sound to the next.
  std::vector<std::pair<int, engine::Ref<engine::AudioSource>>> sAudioEffectSources;
  // The sources themselves, busy or idle. The id list above only points at those in use, so
  // dropping an id returns its source for reuse.
  std::vector<engine::Ref<engine::AudioSource>> sAudioEffectSourceBuffer;
  int sAutomaticId = 0;
};

State* S() { return WorldStatics::Current<State>(); }

// Binary search, relying on the list being sorted by id. lower_bound stops at the first id not
// below the wanted one, so the match must be checked: with ids 3 and 7, a search for 5 lands on 7
// and yields end().
auto FindEffect(State& s, int id) {
  auto it = std::lower_bound(s.sAudioEffectSources.begin(), s.sAudioEffectSources.end(), id,
                             [](const auto& entry, int key) { return entry.first < key; });
  return it != s.sAudioEffectSources.end() && it->first == id ? it : s.sAudioEffectSources.end();
}
}  // namespace

Sound2D* Sound2D::instance() {
  State* s = S();
  return s ? s->_instance.Get() : nullptr;
}

void Sound2D::Awake() {
  WorldStatics::For<State>(world())._instance = this;
  object().AddComponent<engine::AudioListener>();
}

void Sound2D::OnDestroy() {
  State& s = WorldStatics::For<State>(world());
  // A newer player may have registered itself in the meantime; its entry must survive this one's
  // destruction.
  if (s._instance.Get() == this) s._instance = nullptr;
}

bool Sound2D::IsSoundEffectMute() {
  State* s = S();
  if (!s) return false;
  if (s->sFirstReadSoundEffectMute) {
    s->sFirstReadSoundEffectMute = false;
    // A missing key reads as 0, not muted; only a stored 1 mutes.
    s->sIsSoundEffectMute = engine::Prefs::GetInt(kEffectMuteKey, 0) == 1;
  }
  return s->sIsSoundEffectMute;
}

void Sound2D::SetIsSoundEffectMute(bool mute) {
  State* s = S();
  if (!s) return;
  engine::Prefs::SetInt(kEffectMuteKey, mute ? 1 : 0);
  // Marks the value as loaded, so a later first read does not go back to the preferences.
  s->sFirstReadSoundEffectMute = false;
  s->sIsSoundEffectMute = mute;
  // Goes through the whole pool rather than the id list, so idle sources follow the switch too.
  for (auto& ref : s->sAudioEffectSourceBuffer)
    if (engine::AudioSource* src = ref.Get()) src->mute = mute;
}

bool Sound2D::IsBackgroundMute() {
  State* s = S();
  if (!s) return false;
  if (s->sFirstReadBackgroundMute) {
    s->sFirstReadBackgroundMute = false;
    s->sIsBackgroundMute = engine::Prefs::GetInt(kBackgroundMuteKey, 0) == 1;
  }
  return s->sIsBackgroundMute;
}

void Sound2D::SetIsBackgroundMute(bool mute) {
  State* s = S();
  if (!s) return;
  engine::Prefs::SetInt(kBackgroundMuteKey, mute ? 1 : 0);
  s->sFirstReadBackgroundMute = false;
  s->sIsBackgroundMute = mute;
  if (engine::AudioSource* bg = s->sAudioBackgroundSource.Get()) bg->mute = mute;
}

int Sound2D::PlayEffect(std::string_view clipResName, bool isLoop, float delay, float volume) {
  State* s = S();
  if (!s) return 0;
  // The id is spent even if no player exists; such an id is never filed, so queries for it find
  // nothing.
  const int id = ++s->sAutomaticId;
  Sound2D* player = s->_instance.Get();
  if (!player) {
    engine::Log::ErrorOnce("Sound2D.NoPlayer", "Sound2D: no sound player on the application object; effects are silent");
    return id;
  }
  engine::AudioSource* source = nullptr;
  // The first source that is not playing wins; a new one is added only when all are busy, so the
  // pool grows to the largest number of effects that overlapped.
  for (auto& ref : s->sAudioEffectSourceBuffer) {
    engine::AudioSource* candidate = ref.Get();
    if (candidate && !candidate->isPlaying()) {
      source = candidate;
      break;
    }
  }
  if (!source) {
    source = player->object().AddComponent<engine::AudioSource>();
    s->sAudioEffectSourceBuffer.emplace_back(source);
  } else {
    // An effect that ended since the last clean-up still names this source: forget it, so
    // that stopping or asking about the old id cannot reach the new effect.
    std::erase_if(s->sAudioEffectSources, [source](const auto& entry) { return entry.second.Get() == source; });
  }
  // Must follow the erase above, which would otherwise drop this entry as well. The new id is the
  // highest so far, so the list stays sorted.
  s->sAudioEffectSources.emplace_back(id, source);
  // A reused source often holds the right clip already, which saves setting it again.
  if (source->clip != clipResName) source->SetClip(std::string(clipResName));
  source->loop = isLoop;
  // Goes through the getter so that the stored setting is loaded even if nothing has asked for it
  // before.
  source->mute = IsSoundEffectMute();
  source->volume = volume;
  source->playOnAwake = false;
  if (delay > 0) source->PlayDelayed(delay);
  else source->Play();
  return id;
}

engine::AudioSource* Sound2D::QueryEffect(int id) {
  State* s = S();
  if (!s) return nullptr;
  auto it = FindEffect(*s, id);
  return it == s->sAudioEffectSources.end() ? nullptr : it->second.Get();
}

float Sound2D::GetEffectTime(int id) {
  engine::AudioSource* src = QueryEffect(id);
  return src ? src->time() : 0.f;
}

bool Sound2D::IsEffectPlaying(int id) {
  engine::AudioSource* src = QueryEffect(id);
  return src && src->isPlaying();
}

void Sound2D::StopEffect(int id) {
  State* s = S();
  if (!s) return;
  auto it = FindEffect(*s, id);
  if (it == s->sAudioEffectSources.end()) return;
  if (engine::AudioSource* src = it->second.Get()) src->Stop();
  // Forgetting the id at once keeps it from reaching whatever effect the source plays next.
  s->sAudioEffectSources.erase(it);
}

void Sound2D::StopAllEffect() {
  State* s = S();
  if (!s) return;
  for (auto& [id, ref] : s->sAudioEffectSources)
    if (engine::AudioSource* src = ref.Get()) src->Stop();
  s->sAudioEffectSources.clear();
}

int Sound2D::PoolSize() {
  State* s = S();
  return s ? static_cast<int>(s->sAudioEffectSourceBuffer.size()) : 0;
}

void Sound2D::LateUpdate() {
  State& s = WorldStatics::For<State>(world());
  if (s.sAudioEffectSources.empty()) return;
  // One pass over the flat list keeps it sorted and its storage.
  std::erase_if(s.sAudioEffectSources, [](const auto& entry) {
    const engine::AudioSource* src = entry.second.Get();
    return !src || !src->isPlaying();
  });
}

void Sound2D::PlayBackground(std::string_view clipResName, float volume, float fadeInDuration) {
  State* s = S();
  if (!s) return;
  Sound2D* player = s->_instance.Get();
  if (!player) return;
  engine::AudioSource* bg = s->sAudioBackgroundSource.Get();
  if (!bg) {
    bg = player->object().AddComponent<engine::AudioSource>();
    s->sAudioBackgroundSource = bg;
  }
  // Asking for the current music again leaves it running, with its volume and fade untouched. Once
  // stopped, the same clip starts afresh.
  if (bg->isPlaying() && clipResName == s->sLastClipResName) return;
  s->sLastClipResName = std::string(clipResName);
  bg->SetClip(s->sLastClipResName);
  bg->loop = true;
  bg->mute = IsBackgroundMute();
  bg->volume = 0;
  // A fade still running from the previous clip would keep writing its own volume against the new
  // one.
  engine::Tween::KillTarget(bg);
  // The tween can outlive the source, so its callback holds a Ref and checks it at each step
  // instead of using the raw pointer.
  engine::Ref<engine::AudioSource> ref(bg);
  // Real time: the music keeps fading in while the game is paused.
  engine::Tween::Float(0, volume, fadeInDuration, [ref](float v) {
    if (engine::AudioSource* src = ref.Get()) src->volume = v;
  })
      .SetTarget(bg)
      .SetUpdate(true);
  bg->Play();
}

engine::AudioSource* Sound2D::GetBackground() {
  State* s = S();
  engine::AudioSource* bg = s ? s->sAudioBackgroundSource.Get() : nullptr;
  // The source stays around after a stop, so existence alone does not mean that music is playing.
  return bg && bg->isPlaying() ? bg : nullptr;
}

void Sound2D::StopBackground() {
  State* s = S();
  if (!s) return;
  if (engine::AudioSource* bg = s->sAudioBackgroundSource.Get(); bg && bg->isPlaying()) bg->Stop();
  s->sLastClipResName.clear();
}

}  // namespace game
