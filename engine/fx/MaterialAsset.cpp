/*
 * Reads a JSON material asset into a full set of material values, handing them over only when
 * every step succeeds; applying one is that same load aimed at a renderer's own material.
 */
#include "engine/fx/MaterialAsset.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace engine {

bool MaterialAsset::Load(World& world, std::string_view path, MaterialValues& out) {
  auto json = world.resources().LoadJson(path);
  if (!json) return false;
  LoadContext ctx(world);
  const std::string file = world.resources().ResolveFile(path);
  ctx.file = file.empty() ? std::string(path) : file;
  if (!json->is_object()) {
    ctx.Error("", "a material asset is an object of material values");
    return false;
  }
  // Read into a local first, since a bad field may turn up after others were filled in.
  MaterialValues values;
  if (!FieldTraits<MaterialValues>::Read(*json, values, ctx, "material") || ctx.errorCount > 0) return false;
  out = std::move(values);
  return true;
}

bool MaterialAsset::Apply(Renderer& renderer, std::string_view path) {
  return Load(renderer.world(), path, renderer.material);
}

}  // namespace engine
