/*
 * Keeps the listener registered while enabled; disabling looks the audio system up with
 * FindService and does nothing if there is none.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/World.h"

namespace engine {

static const bool kAudioListenerReg = RegisterComponent<AudioListener>("AudioListener");

void AudioListener::OnEnable() { world().Service<AudioSystem>().RegisterListener(this); }

void AudioListener::OnDisable() {
  if (auto* s = world().FindService<AudioSystem>()) s->UnregisterListener(this);
}

}  // namespace engine
