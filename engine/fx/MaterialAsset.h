#pragma once
// Material assets, loaded by resource path: "Materials/Slime/Skin_3" reads
// content/Materials/Slime/Skin_3.json, an object of material values:
//   { "color": "#7FD34E", "emissionColor": [0.1, 0.3, 0.05], "floats": { "_Alpha": 1 } }
// Putting an asset on a renderer replaces that renderer's whole material (as swapping a
// material does); values written later by code, such as a hurt flash's emission, apply on top.
//
//   engine::MaterialAsset::Apply(*renderer, "Materials/Slime/Skin_3");
#include "engine/fx/Renderer.h"

#include <string_view>

namespace engine {

class World;

class MaterialAsset {
 public:
  // The asset's values into `out`; false when the asset is missing or holds a bad field
  // (reported with the file and field; `out` is then left as it was).
  static bool Load(World& world, std::string_view path, MaterialValues& out);
  // Load into the renderer's material; false, and the material kept, when it cannot.
  static bool Apply(Renderer& renderer, std::string_view path);
};

}  // namespace engine
