#pragma once
// Where the world is heard from; one per world (the first enabled one is used). Without
// one, positional sounds are heard from the world's origin.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
