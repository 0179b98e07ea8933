/*
 * Ties each property number to a text name through one table, and lets both game code and the
 * engine's asset reading convert through it. EnumEntries hands the table to the name helpers, and
 * the EnumText specialization forwards the engine's requests to those same helpers.
 */
#pragma once
// The numbered properties of actors (health, speeds, ranges, weapon values) and the hero's
// bought properties. The numbers are part of the save (keys use the names) and the assets.
#include "game/data/types/EnumNames.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

// The numbers also set the order of PropCollect::GetPlayerPropList, so a new property's number
// decides its place in that list.
enum class PropType : int {
  None = 0, Hp = 1, MoveSpeed = 2, SearchRange = 3, ChaseSpeed = 4, CollectRange = 5,
  AttackDamage = 10, AttackCooldown = 11, AttackRange = 12, RammingDamage = 13, KnockBack = 14,
  ExplosionDamage = 15, ExplosionRadius = 16, ShotNumber = 17, SpreadAngle = 18,
  AttackMinRange = 19, DurationTime = 20, GroundEffectRange = 21, AttackSpeed = 22,
  ScreenShake = 23, SuperKnockBack = 24, SuperScreenShake = 25,
  FuelCapacity = 100, AttachDuration = 101, AimTime = 102,
  AttachTime = 200, AttachRange = 201, DamageBonus = 202,
  UpdateCoin = 1000, UpdateDiamond = 1001,
};

// The table repeats the enum by hand, so a new enumerator needs a row here as well to have a name.
// Renaming a row changes the text that assets and save keys rely on.
inline constexpr EnumEntry<PropType> kPropTypeNames[] = {
    {PropType::None, "None"},
    {PropType::Hp, "Hp"},
    {PropType::MoveSpeed, "MoveSpeed"},
    {PropType::SearchRange, "SearchRange"},
    {PropType::ChaseSpeed, "ChaseSpeed"},
    {PropType::CollectRange, "CollectRange"},
    {PropType::AttackDamage, "AttackDamage"},
    {PropType::AttackCooldown, "AttackCooldown"},
    {PropType::AttackRange, "AttackRange"},
    {PropType::RammingDamage, "RammingDamage"},
    {PropType::KnockBack, "KnockBack"},
    {PropType::ExplosionDamage, "ExplosionDamage"},
    {PropType::ExplosionRadius, "ExplosionRadius"},
    {PropType::ShotNumber, "ShotNumber"},
    {PropType::SpreadAngle, "SpreadAngle"},
    {PropType::AttackMinRange, "AttackMinRange"},
    {PropType::DurationTime, "DurationTime"},
    {PropType::GroundEffectRange, "GroundEffectRange"},
    {PropType::AttackSpeed, "AttackSpeed"},
    {PropType::ScreenShake, "ScreenShake"},
    {PropType::SuperKnockBack, "SuperKnockBack"},
    {PropType::SuperScreenShake, "SuperScreenShake"},
    {PropType::FuelCapacity, "FuelCapacity"},
    {PropType::AttachDuration, "AttachDuration"},
    {PropType::AimTime, "AimTime"},
    {PropType::AttachTime, "AttachTime"},
    {PropType::AttachRange, "AttachRange"},
    {PropType::DamageBonus, "DamageBonus"},
    {PropType::UpdateCoin, "UpdateCoin"},
    {PropType::UpdateDiamond, "UpdateDiamond"},
};
// The unnamed parameter carries no value; its type alone selects this overload among those for
// other enums. The span stays valid because the table has static storage.
constexpr std::span<const EnumEntry<PropType>> EnumEntries(PropType) { return kPropTypeNames; }

}  // namespace game

namespace engine {
// Declaring the primary template is enough to specialize it here without including its engine
// header.
template <class E>
struct EnumText;
// Assets write properties by name.
template <>
struct EnumText<game::PropType> {
  // Using the same table as the save keys keeps one spelling for each property.
  static bool Parse(std::string_view t, game::PropType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::PropType v) { return game::EnumName(v); }
};
}  // namespace engine
