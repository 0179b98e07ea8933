/*
 * Answers sound keys from the SoundTemplate table and plugs those lookups into SampleSound2D.
 * Until Install has run, the hooks do not lead here.
 */
#include "game/framework/sound/Sound2DKey2AudioProxy.h"

#include "game/data/tables/SoundTemplate.h"
#include "game/framework/sound/SampleSound2D.h"

namespace game {

bool Sound2DKey2AudioProxy::OnKey2Audio(const std::string& key, std::string& clipResName, bool& isLoop, float& delay,
                                        float& volume) {
  const SoundTemplate* row = SoundTemplate::Tem(key);
  // Leaves before any output is written, so the caller's defaults survive an unknown key.
  if (!row) return false;
  clipResName = row->ClipPath;
  isLoop = row->IsLoop;
  delay = row->Delay;
  volume = row->volume;
  return true;
}

bool Sound2DKey2AudioProxy::OnKey2AudioNoParam(const std::string& key, std::string& clipResName) {
  const SoundTemplate* row = SoundTemplate::Tem(key);
  if (!row) return false;
  clipResName = row->ClipPath;
  return true;
}

void Sound2DKey2AudioProxy::Install() {
  // Both targets are static functions, so the hooks depend on no object's lifetime, and installing
  // twice merely assigns the same targets again.
  SampleSound2D::OnKey2Audio = &Sound2DKey2AudioProxy::OnKey2Audio;
  SampleSound2D::OnKey2AudioNoParam = &Sound2DKey2AudioProxy::OnKey2AudioNoParam;
}

}  // namespace game
