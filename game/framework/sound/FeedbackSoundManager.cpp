/*
 * Keeps three volume levels in one record per world, which the setters write and the getters read
 * back. When there is no record, a setter drops its value and a getter answers 1, the same as an
 * untouched record would. Values are stored as given, so callers keep them in range.
 */
#include "game/framework/sound/FeedbackSoundManager.h"

#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct Volumes {
  float effect = 1, ui = 1, music = 1;
};
Volumes* Current() { return WorldStatics::Current<Volumes>(); }
}  // namespace

void FeedbackSoundManager::SetEffectVolume(float v) { if (auto* s = Current()) s->effect = v; }
void FeedbackSoundManager::SetUIVolume(float v) { if (auto* s = Current()) s->ui = v; }
void FeedbackSoundManager::SetMusicVolume(float v) { if (auto* s = Current()) s->music = v; }
float FeedbackSoundManager::EffectVolume() { auto* s = Current(); return s ? s->effect : 1; }
float FeedbackSoundManager::UIVolume() { auto* s = Current(); return s ? s->ui : 1; }
float FeedbackSoundManager::MusicVolume() { auto* s = Current(); return s ? s->music : 1; }

}  // namespace game
