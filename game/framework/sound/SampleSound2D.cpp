/*
 * Forwards the mute switches to Sound2D without keeping a copy, and defines the two key hooks,
 * which start empty: calling one before it is assigned throws std::bad_function_call.
 */
#include "game/framework/sound/SampleSound2D.h"

#include "game/framework/sound/Sound2D.h"

namespace game {

EventKey2AudioInfo SampleSound2D::OnKey2Audio;
EventKey2AudioInfoNoParam SampleSound2D::OnKey2AudioNoParam;

bool SampleSound2D::IsSoundEffectMute() { return Sound2D::IsSoundEffectMute(); }
void SampleSound2D::SetIsSoundEffectMute(bool mute) { Sound2D::SetIsSoundEffectMute(mute); }
bool SampleSound2D::IsBackgroundMute() { return Sound2D::IsBackgroundMute(); }
void SampleSound2D::SetIsBackgroundMute(bool mute) { Sound2D::SetIsBackgroundMute(mute); }

}  // namespace game
