#pragma once
// Internal: the SDL2 mixer backend (no SDL header here).
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {

// Opens the default sound device; nullptr with `error` set when it cannot.
std::unique_ptr<AudioBackend> MakeSdlAudioBackend(std::string& error);

}  // namespace engine
