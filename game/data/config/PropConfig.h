#pragma once
// How each property is shown on the screens: its name and number format ("Config/PropConfig").
#include "game/data/config/ConfigAsset.h"
#include "game/data/props/PropType.h"

#include "engine/core/FieldRegistry.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace game {

class PropConfig : public ConfigAsset<PropConfig> {
 public:
  enum class ShowFormat : int { f_int = 0, f_float1 = 1, f_float2 = 2, f_percent = 3 };

  struct PropData {
    game::PropType PropType = game::PropType::None;
    std::string ShowName;
    PropConfig::ShowFormat ShowFormat = PropConfig::ShowFormat::f_int;
    static void Fields(engine::FieldList<PropData>& f);
  };

  std::vector<PropData> propDataList;
  std::map<PropType, PropData> propDict;

  static constexpr std::string_view kResourcePath = "Config/PropConfig";
  static constexpr std::string_view kAssetName = "PropConfig";

  // propDict from propDataList; a second entry of a type is reported and ignored.
  void Init();

  bool IsPropNeedShow(PropType type) const { return propDict.count(type) > 0; }
  // An empty record for a type without display data.
  PropData GetPropData(PropType type) const;

  static void Fields(engine::FieldList<PropConfig>& f);
};

extern template class ConfigAsset<PropConfig>;

inline constexpr EnumEntry<PropConfig::ShowFormat> kShowFormatNames[] = {
    {PropConfig::ShowFormat::f_int, "f_int"},
    {PropConfig::ShowFormat::f_float1, "f_float1"},
    {PropConfig::ShowFormat::f_float2, "f_float2"},
    {PropConfig::ShowFormat::f_percent, "f_percent"},
};
constexpr std::span<const EnumEntry<PropConfig::ShowFormat>> EnumEntries(PropConfig::ShowFormat) { return kShowFormatNames; }

}  // namespace game
