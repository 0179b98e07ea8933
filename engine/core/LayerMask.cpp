/*
 * Turns JSON into a layer bit set. A non-negative number is taken as the finished set, while a
 * list is folded entry by entry into one mask.
 */
#include "engine/core/LayerMask.h"

namespace engine {

bool FieldTraits<LayerMask>::Read(const Json& j, LayerMask& v, LoadContext& ctx, const std::string& f) {
  if (j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0)) {
    v.value = static_cast<uint32_t>(j.get<unsigned long long>());
    return true;
  }
  if (!j.is_array()) {
    ctx.Error(f, "expected a list of layer names, found " + JsonKind(j));
    return false;
  }
  uint32_t mask = 0;
  bool ok = true;
  for (const Json& e : j) {
    int layer = -1;
    if (e.is_string()) layer = Layers::NameToLayer(e.get<std::string>());
    else if (e.is_number_integer()) layer = static_cast<int>(e.get<long long>());
    // An unknown name arrives as -1, so this one test rejects it along with numbers outside 0 to
    // 31.
    if (layer < 0 || layer >= Layers::kCount) {
      ctx.Error(f, "no layer " + e.dump());
      ok = false;
      continue;
    }
    mask |= Layers::Bit(layer);
  }
  v.value = mask;
  return ok;
}

}  // namespace engine
