#pragma once
// The targeting side of an actor as its weapon sees it: the weapon reads the target and asks
// whether it may fire; it reports back that it is aiming or attacking. The two checks are
// shared by actors' CanFire and by weapons; both answer false outside the Playing state.
//
//   if (ISearchTarget::CheckAimAngle(&MyTrans(), TargetTrans(), 5)) ...
//   if (ISearchTarget::IsTargetInRange(&MyTrans(), target, {minRange, maxRange})) ...
#include "engine/core/Math.h"
#include "game/data/types/EnumNames.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {
class Transform;
}

namespace game {

class ISearchTarget {
 public:
  // How an actor finds its target: a vision cone ahead (enemies), or the nearest within a
  // radius (every player body).
  enum class SearchStyle : int { ScanArea = 0, RangeSearch = 1 };
  // Which side's target a two-handed weapon asks about.
  enum class TargetType : int { OnlyTarget = 0, LeftTarget = 1, RightTarget = 2 };

  virtual ~ISearchTarget() = default;
  virtual engine::Transform& MyTrans() const = 0;
  virtual engine::Transform* TargetTrans() const = 0;
  virtual bool HaveTarget() const = 0;
  virtual void SetIsAiming(bool aiming) = 0;
  virtual bool CanFire() = 0;
  virtual void SetIsAttacking(bool attacking) = 0;
  virtual bool IsReleaseAttacking() const = 0;
  virtual bool CanFireToTarget(TargetType side) = 0;
  // A two-handed weapon's shot left on that side.
  virtual void AttackEvent(TargetType /*side*/) {}

  // Whether the target lies within `checkAngle` degrees (strictly) of myTrans's forward on
  // the ground plane; heights are ignored, and a target on the actor's own spot counts as
  // straight ahead.
  static bool CheckAimAngle(const engine::Transform* myTrans, const engine::Transform* targetTransform, float checkAngle);
  // Whether the straight-line distance lies strictly between range.x and range.y.
  static bool IsTargetInRange(const engine::Transform* myTrans, const engine::Transform* targetTransform, engine::Vec2 range);
};

inline constexpr EnumEntry<ISearchTarget::SearchStyle> kSearchStyleNames[] = {
    {ISearchTarget::SearchStyle::ScanArea, "ScanArea"},
    {ISearchTarget::SearchStyle::RangeSearch, "RangeSearch"},
};
constexpr std::span<const EnumEntry<ISearchTarget::SearchStyle>> EnumEntries(ISearchTarget::SearchStyle) {
  return kSearchStyleNames;
}

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Prefabs write search styles by name.
template <>
struct EnumText<game::ISearchTarget::SearchStyle> {
  static bool Parse(std::string_view t, game::ISearchTarget::SearchStyle& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::ISearchTarget::SearchStyle v) { return game::EnumName(v); }
};
}  // namespace engine
