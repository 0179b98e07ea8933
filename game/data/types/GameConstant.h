/*
 * Defines the game's shared enumerations, layer and navigation numbers and animator parameter
 * names, and ties the enumerations to their text. The enumerations are nested in GameConstant and
 * have short aliases in namespace game. A name table and an EnumEntries overload per enumeration
 * feed the helpers of EnumNames.h, and the EnumText specialisations call those helpers for data
 * fields. A new member therefore needs a value in the enumeration and a row in its table; a new
 * enumeration needs an alias, a table, an overload and a specialisation.
 */
#pragma once
// Constants shared by every subsystem: the kinds stored in saves and tables, the layers and
// navigation area of the scene set-up, and the animator parameter identifiers.
#include "engine/nav/NavMesh.h"
#include "game/data/types/EnumNames.h"

#include <span>
#include <string_view>

namespace game {

class GameConstant {
 public:
  // None is 5 here and 0 is Coin, so a zero-initialised value means coins; code that wants no
  // resource has to say None.
  enum class ResType : int { Coin = 0, Diamond = 1, Map = 2, Card = 3, Reward = 4, None = 5 };

  // Values fall in three groups: 0 to 7, the box at 90 and the weapons at 100 to 120. The weapon
  // run must stay gapless, because GameConstant.cpp builds WeaponObject by casting 100 + i; a
  // member renumbered out of that run would drop out of the list.
  enum class LootObject : int {
    None = 0, Coin = 1, Diamond = 2, Card = 3, Heart = 4, Key = 5, Magnet = 6, Clock = 7,
    WeaponBox = 90,
    Assault = 100, BaseBall = 101, Claw = 102, Doublegun = 103, Keyboard = 104, Pistol = 105,
    Poison = 106, Shotgun = 107, SMG = 108, Gatling = 109, Dilei = 110, Dianju = 111,
    Daodan = 112, Laser = 113, Motor = 114, Motorsmall = 115, Tank = 116, Staff = 117,
    Torch = 118, Leaf = 119, Darts = 120,
  };

  // None is -1 because 0 is a real role, Gooler. Member names become resource paths: Zombie gives
  // "Prefabs/AllItem/DeadEnemy/Dead_Zombie" in DeadRagdoll, and EnemyBase builds the player body's
  // path the same way, so the assets depend on the spelling here.
  enum class RoleType : int {
    None = -1, Gooler = 0, VendMachine = 1, Tank = 2, Car = 3, Soldier = 4, Hydrant = 5,
    Truck = 6, MeleeSoldier = 7, Chomper = 8, SweepingRobot = 9, GarbageCan = 10, IceCar = 11,
    MeleeVertical = 12, MeleeClown = 13, FlamethrowerTrooper = 14, MolotovTrooper = 15,
    Raper = 16, JumpingClown = 17, Scientist = 18, SoldierGun = 19, SuitGun = 20,
    SuitMelee = 21, JumpingWorker = 22, Zombie = 23, Robber = 24, Rapper = 25, Rascal = 26,
    Experimenter = 27, ChainsawRobot = 28, Cabinet = 29, GasRobot = 30, ShotgunMan = 31,
    DoubleGunMan = 32, SwordMan = 33, BoxerMan = 34, Sneak = 35, Eggplant = 36, Woman = 37,
    Mummy = 38, Coffin = 39, BunnyGirl = 40, RaceTaxi = 41, ArmoredCar = 42,
    RaceArmoredCar = 43, RaceCoffin = 44,
    Gorvan = 101, Frankenstein = 102, ScareHouse = 103, Pumpkin = 104,
  };

  // As with RoleType, -1 stands for none, and a zero-initialised value is Master.
  enum class RoleClass : int {
    None = -1, Master = 0, Melee = 1, Range = 2, Spout = 3, Tools = 4, Vehicle = 5,
    Machine = 6, Cannon = 7,
  };

  // There is no None: a zero-initialised value is Player.
  enum class UserType : int { Player = 0, Enemy = 1 };

  // EnemyBase adds a stage's difficulty row to enemy levels in MainStage, SurviveStage and
  // CrazyStage; a new mode gets plain levels unless it is added to that test in SetLevel.
  enum class GameType : int {
    None = 0, Learning = 1, MainStage = 2, SurviveStage = 3, TimeRush = 4, Sweeping = 5,
    Clean = 6, Merge = 7, Shop = 8, Race = 9, CrazyStage = 10,
  };

  // The 21 small-weapon loot kinds, Assault (100) to Darts (120); WeaponBox is not one.
  static std::span<const LootObject> WeaponObject();

  // Layer numbers (0..31), not masks: callers shift 1 by them. The named ones are looked up
  // once, on first use, from the engine's layer table.
  static int LayerMask_Default();
  // A layer absent from the table comes back as a negative number, which is not a valid shift
  // count, so callers depend on the layer being set up.
  static int LayerMask_Player();
  static int LayerMask_Enemy();
  static int LayerMask_Weapon();
  static int LayerMask_Obstacle();
  static int LayerMask_Wall();
  static int LayerMask_Ground();
  // These four are fixed at compile time and bypass the layer table, so the scene's layers must
  // keep the same numbers. Breakable as a mask is 1 << 16, or 65536.
  static constexpr int LayerMask_Breakable = 16;
  static constexpr int LayerMask_Shatter = 17;
  static constexpr int LayerMask_ShatterActive = 18;
  static constexpr int LayerMask_Collect = 19;
  static int LayerMask_UIModel();

  // Navigation area "Enemy" as a mask: 1 << (area number % 32).
  static constexpr int kNavAreaEnemy = engine::NavMesh::kEnemy;
  // The remainder keeps the shift count below 32: an area number of 3 gives mask 8, and 35 would
  // give 8 as well.
  static constexpr int NavLayerMask_Enemy = 1 << (kNavAreaEnemy % 32);

  // Animator parameter identifiers: our animator addresses parameters by name.
  static constexpr std::string_view AniHashDragValue = "Speed";
  // The text must match the parameter in the animator; the constant's own name can differ from it,
  // as with AniHashDragValue, whose text is "Speed".
  static constexpr std::string_view AniHashMoving = "Moving";
  static constexpr std::string_view AniHashMoveX = "MoveX";
  static constexpr std::string_view AniHashMoveY = "MoveY";
  static constexpr std::string_view AniHashMoveSpeed = "MoveSpeed";
  static constexpr std::string_view AniHashHaveTarget = "HaveTarget";
  static constexpr std::string_view AniHashControl = "Control";
  static constexpr std::string_view AniHashAttackSpeed = "AttackSpeed";
  static constexpr std::string_view AniHashHurt = "Hurt";
};

using ResType = GameConstant::ResType;
using LootObject = GameConstant::LootObject;
using RoleType = GameConstant::RoleType;
using RoleClass = GameConstant::RoleClass;
using UserType = GameConstant::UserType;
using GameType = GameConstant::GameType;

// A member without a row here would not be defined for EnumIsDefined, would be written as its
// number and would be refused by name when read.
inline constexpr EnumEntry<ResType> kResTypeNames[] = {
    {ResType::Coin, "Coin"}, {ResType::Diamond, "Diamond"}, {ResType::Map, "Map"},
    {ResType::Card, "Card"}, {ResType::Reward, "Reward"},   {ResType::None, "None"},
};
// The argument's value is ignored; its type selects the overload. The helpers find it because the
// enumeration's class lies in namespace game, so the overloads must stay in this namespace.
constexpr std::span<const EnumEntry<ResType>> EnumEntries(ResType) { return kResTypeNames; }

// The helpers scan from the top and stop at the first match, so values and names must be unique
// within the table. Poison and Tank also occur in other enumerations without a clash, since a
// table is reached through its own type.
inline constexpr EnumEntry<LootObject> kLootObjectNames[] = {
    {LootObject::None, "None"},           {LootObject::Coin, "Coin"},
    {LootObject::Diamond, "Diamond"},     {LootObject::Card, "Card"},
    {LootObject::Heart, "Heart"},         {LootObject::Key, "Key"},
    {LootObject::Magnet, "Magnet"},       {LootObject::Clock, "Clock"},
    {LootObject::WeaponBox, "WeaponBox"}, {LootObject::Assault, "Assault"},
    {LootObject::BaseBall, "BaseBall"},   {LootObject::Claw, "Claw"},
    {LootObject::Doublegun, "Doublegun"}, {LootObject::Keyboard, "Keyboard"},
    {LootObject::Pistol, "Pistol"},       {LootObject::Poison, "Poison"},
    {LootObject::Shotgun, "Shotgun"},     {LootObject::SMG, "SMG"},
    {LootObject::Gatling, "Gatling"},     {LootObject::Dilei, "Dilei"},
    {LootObject::Dianju, "Dianju"},       {LootObject::Daodan, "Daodan"},
    {LootObject::Laser, "Laser"},         {LootObject::Motor, "Motor"},
    {LootObject::Motorsmall, "Motorsmall"}, {LootObject::Tank, "Tank"},
    {LootObject::Staff, "Staff"},         {LootObject::Torch, "Torch"},
    {LootObject::Leaf, "Leaf"},           {LootObject::Darts, "Darts"},
};
constexpr std::span<const EnumEntry<LootObject>> EnumEntries(LootObject) { return kLootObjectNames; }

// Lookup compares values instead of indexing, so the -1 at the start and the jump from 44 to 101
// need no filler rows.
inline constexpr EnumEntry<RoleType> kRoleTypeNames[] = {
    {RoleType::None, "None"},
    {RoleType::Gooler, "Gooler"},
    {RoleType::VendMachine, "VendMachine"},
    {RoleType::Tank, "Tank"},
    {RoleType::Car, "Car"},
    {RoleType::Soldier, "Soldier"},
    {RoleType::Hydrant, "Hydrant"},
    {RoleType::Truck, "Truck"},
    {RoleType::MeleeSoldier, "MeleeSoldier"},
    {RoleType::Chomper, "Chomper"},
    {RoleType::SweepingRobot, "SweepingRobot"},
    {RoleType::GarbageCan, "GarbageCan"},
    {RoleType::IceCar, "IceCar"},
    {RoleType::MeleeVertical, "MeleeVertical"},
    {RoleType::MeleeClown, "MeleeClown"},
    {RoleType::FlamethrowerTrooper, "FlamethrowerTrooper"},
    {RoleType::MolotovTrooper, "MolotovTrooper"},
    {RoleType::Raper, "Raper"},
    {RoleType::JumpingClown, "JumpingClown"},
    {RoleType::Scientist, "Scientist"},
    {RoleType::SoldierGun, "SoldierGun"},
    {RoleType::SuitGun, "SuitGun"},
    {RoleType::SuitMelee, "SuitMelee"},
    {RoleType::JumpingWorker, "JumpingWorker"},
    {RoleType::Zombie, "Zombie"},
    {RoleType::Robber, "Robber"},
    {RoleType::Rapper, "Rapper"},
    {RoleType::Rascal, "Rascal"},
    {RoleType::Experimenter, "Experimenter"},
    {RoleType::ChainsawRobot, "ChainsawRobot"},
    {RoleType::Cabinet, "Cabinet"},
    {RoleType::GasRobot, "GasRobot"},
    {RoleType::ShotgunMan, "ShotgunMan"},
    {RoleType::DoubleGunMan, "DoubleGunMan"},
    {RoleType::SwordMan, "SwordMan"},
    {RoleType::BoxerMan, "BoxerMan"},
    {RoleType::Sneak, "Sneak"},
    {RoleType::Eggplant, "Eggplant"},
    {RoleType::Woman, "Woman"},
    {RoleType::Mummy, "Mummy"},
    {RoleType::Coffin, "Coffin"},
    {RoleType::BunnyGirl, "BunnyGirl"},
    {RoleType::RaceTaxi, "RaceTaxi"},
    {RoleType::ArmoredCar, "ArmoredCar"},
    {RoleType::RaceArmoredCar, "RaceArmoredCar"},
    {RoleType::RaceCoffin, "RaceCoffin"},
    {RoleType::Gorvan, "Gorvan"},
    {RoleType::Frankenstein, "Frankenstein"},
    {RoleType::ScareHouse, "ScareHouse"},
    {RoleType::Pumpkin, "Pumpkin"},
};
constexpr std::span<const EnumEntry<RoleType>> EnumEntries(RoleType) { return kRoleTypeNames; }

inline constexpr EnumEntry<RoleClass> kRoleClassNames[] = {
    {RoleClass::None, "None"},       {RoleClass::Master, "Master"}, {RoleClass::Melee, "Melee"},
    {RoleClass::Range, "Range"},     {RoleClass::Spout, "Spout"},   {RoleClass::Tools, "Tools"},
    {RoleClass::Vehicle, "Vehicle"}, {RoleClass::Machine, "Machine"}, {RoleClass::Cannon, "Cannon"},
};
constexpr std::span<const EnumEntry<RoleClass>> EnumEntries(RoleClass) { return kRoleClassNames; }

inline constexpr EnumEntry<UserType> kUserTypeNames[] = {
    {UserType::Player, "Player"}, {UserType::Enemy, "Enemy"},
};
constexpr std::span<const EnumEntry<UserType>> EnumEntries(UserType) { return kUserTypeNames; }

inline constexpr EnumEntry<GameType> kGameTypeNames[] = {
    {GameType::None, "None"},           {GameType::Learning, "Learning"},
    {GameType::MainStage, "MainStage"}, {GameType::SurviveStage, "SurviveStage"},
    {GameType::TimeRush, "TimeRush"},   {GameType::Sweeping, "Sweeping"},
    {GameType::Clean, "Clean"},         {GameType::Merge, "Merge"},
    {GameType::Shop, "Shop"},           {GameType::Race, "Race"},
    {GameType::CrazyStage, "CrazyStage"},
};
constexpr std::span<const EnumEntry<GameType>> EnumEntries(GameType) { return kGameTypeNames; }

}  // namespace game

namespace engine {
// Redeclaring the template is enough to specialise it, so this header needs no include for it.
template <class E>
struct EnumText;
// Data fields name these by member ("ResType": "Coin"). They stand beside the enumerations so that every
// reader sees them: a file reading one without them would build the numeric default instead.
template <>
struct EnumText<game::ResType> {
  // The match is exact: "Coin" sets v to 0, while "coin" or "0" returns false and leaves v as it
  // was.
  static bool Parse(std::string_view t, game::ResType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::ResType v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::LootObject> {
  static bool Parse(std::string_view t, game::LootObject& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::LootObject v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::RoleType> {
  // "None" succeeds here and yields -1; a failed parse is told apart by the false result, not by
  // the value.
  static bool Parse(std::string_view t, game::RoleType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::RoleType v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::RoleClass> {
  static bool Parse(std::string_view t, game::RoleClass& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::RoleClass v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::UserType> {
  static bool Parse(std::string_view t, game::UserType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::UserType v) { return game::EnumName(v); }
};
template <>
struct EnumText<game::GameType> {
  static bool Parse(std::string_view t, game::GameType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::GameType v) { return game::EnumName(v); }
};
}  // namespace engine
