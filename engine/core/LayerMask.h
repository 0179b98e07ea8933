#pragma once
// A set of layers as a data field: JSON gives it as a list of layer names
// (["Enemy", "Wall", 16]: names or numbers) or as the bit set itself.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Layers.h"

#include <cstdint>

namespace engine {

struct LayerMask {
  uint32_t value = 0;
  bool Contains(int layer) const { return Layers::InMask(layer, value); }
  bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldTraits<LayerMask> {
  static bool Read(const Json& j, LayerMask& v, LoadContext& ctx, const std::string& f);
  static Json Write(const LayerMask& v) { return v.value; }
};

}  // namespace engine
