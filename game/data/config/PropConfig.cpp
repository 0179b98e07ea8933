/*
 * Turns the loaded list of property display records into a map by type, from which GetPropData
 * hands out copies, with defaults for an unlisted type.
 */
#include "game/data/config/PropConfig.h"

#include "game/data/config/ConfigAssetLoader.h"

#include "engine/core/Log.h"

namespace engine {
// This specialisation has to be declared before anything instantiates EnumText for ShowFormat, so
// it sits above Fields.
template <>
struct EnumText<game::PropConfig::ShowFormat> {
  static bool Parse(std::string_view t, game::PropConfig::ShowFormat& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::PropConfig::ShowFormat v) { return game::EnumName(v); }
};
}  // namespace engine

namespace game {

void PropConfig::PropData::Fields(engine::FieldList<PropData>& f) {
  f.Field("PropType", &PropData::PropType).Field("ShowName", &PropData::ShowName).Field("ShowFormat", &PropData::ShowFormat);
}

void PropConfig::Fields(engine::FieldList<PropConfig>& f) { f.Field("propDataList", &PropConfig::propDataList); }

template class ConfigAsset<PropConfig>;

// Clears the map first so that running Init again rebuilds it rather than reporting each entry as
// a duplicate.
void PropConfig::Init() {
  propDict.clear();
  for (const PropData& d : propDataList)
    if (!propDict.emplace(d.PropType, d).second)
      engine::Log::Error("PropConfig: a second entry for {}; it is ignored", EnumName(d.PropType));
}

PropConfig::PropData PropConfig::GetPropData(game::PropType type) const {
  auto it = propDict.find(type);
  return it == propDict.end() ? PropData{} : it->second;
}

}  // namespace game
