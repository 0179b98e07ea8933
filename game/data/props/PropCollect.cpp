/*
 * Holds a flat list of property curves, each tagged with side, role type and property, and answers
 * queries by scanning it. Init must run before values are read, so that curves with their own
 * level list use it. Queries return copies, so changing a result leaves the stored list as it was.
 */
#include "game/data/props/PropCollect.h"

#include "game/data/config/ConfigAssetLoader.h"

#include <algorithm>

namespace game {

void PropCollect::PropStruct::Fields(engine::FieldList<PropStruct>& f) {
  f.Field("UserType", &PropStruct::UserType)
      .Field("RoleType", &PropStruct::RoleType)
      .Field("PropType", &PropStruct::PropType)
      .Field("PropBase", &PropStruct::PropBase);
}

void PropCollect::Fields(engine::FieldList<PropCollect>& f) { f.Field("props", &PropCollect::props); }

template class ConfigAsset<PropCollect>;

void PropCollect::Init() {
  for (PropStruct& p : props) p.PropBase.OnEnable();
}

std::vector<PropCollect::PropStruct> PropCollect::Search(game::UserType userType, game::RoleType roleType) const {
  std::vector<PropStruct> out;
  for (const PropStruct& p : props)
    if (p.UserType == userType && p.RoleType == roleType) out.push_back(p);
  return out;
}

std::vector<PropCollect::PropStruct> PropCollect::GetPlayerPropList(game::RoleType roleType) const {
  std::vector<PropStruct> out = Search(game::UserType::Player, roleType);
  // The stable sort keeps entries with the same PropType in list order.
  std::stable_sort(out.begin(), out.end(), [](const PropStruct& a, const PropStruct& b) {
    return static_cast<int>(a.PropType) < static_cast<int>(b.PropType);
  });
  return out;
}

// Accepts duplicates and does not ready the curve: one with an updateLevelList needs OnEnable
// before its values are read.
void PropCollect::AddProp(PropStruct prop) { props.push_back(std::move(prop)); }

void PropCollect::RemoveProp(game::UserType userType, game::RoleType roleType, game::PropType propType) {
  // Removes the first match only, and does nothing when there is none.
  auto it = std::find_if(props.begin(), props.end(), [&](const PropStruct& p) {
    return p.UserType == userType && p.RoleType == roleType && p.PropType == propType;
  });
  if (it != props.end()) props.erase(it);
}

}  // namespace game
