#pragma once
// Every event name of the bus, with the argument its listeners take. Senders and listeners
// of one name must agree on that type (see EventManager).
#include <string_view>

namespace game {

struct EventNames {
  // none: a resource balance changed, or a rewarded advertisement was counted or spent.
  static constexpr std::string_view EVENT_RESOURCE_UPDATE = "EVENT_RESOURCE_UPDATE";
  // none: the stage's temporary resources were cleared.
  static constexpr std::string_view EVENT_TEMP_RESOURCE_UPDATE = "EVENT_TEMP_RESOURCE_UPDATE";
  // EnemyBase*: an enemy left its container, killed or taken over.
  static constexpr std::string_view EVENT_KILL_ENEMY = "EVENT_KILL_ENEMY";
  // none: a level part became active.
  static constexpr std::string_view EVENT_LEVELPART_ACTIVE = "EVENT_LEVELPART_ACTIVE";
  // PropHolder*: a player body or an enemy recomputed its properties.
  static constexpr std::string_view EVENT_LEVELUP_CHECK = "EVENT_LEVELUP_CHECK";
  // std::string (the progress flag's name): a "Process_" flag was finished.
  static constexpr std::string_view EVENT_FINISH_GAMEPROCESS = "EVENT_FINISH_GAMEPROCESS";
  // GameType: a mode was unlocked, or a hub building's cool-down ended.
  static constexpr std::string_view EVENT_UNLOCK_GAMETYPE = "EVENT_UNLOCK_GAMETYPE";
  // none: the city broke or was repaired.
  static constexpr std::string_view EVENT_CITYSTATUS_CHANGE = "EVENT_CITYSTATUS_CHANGE";
  // RoleClass: a role class's level was set.
  static constexpr std::string_view EVENT_MASTER_LEVEL_UP = "EVENT_MASTER_LEVEL_UP";
  // none: a player property was levelled up.
  static constexpr std::string_view EVENT_PROP_LEVEL_UP = "EVENT_PROP_LEVEL_UP";
  // none: a boss became active.
  static constexpr std::string_view EVENT_BOSS_ACTIVE = "EVENT_BOSS_ACTIVE";
  // none: full health recovery of every player body.
  static constexpr std::string_view EVENT_RESTORE_HP_FULL = "EVENT_RESTORE_HP_FULL";
  // float (share of maximum health): a heart was collected.
  static constexpr std::string_view EVENT_RESTORE_HP = "EVENT_RESTORE_HP";
  // none: the farm's nest count was set.
  static constexpr std::string_view EVENT_SLIME_NEST_UNLOCK = "EVENT_SLIME_NEST_UNLOCK";
  // none: the farm's top slime level was set.
  static constexpr std::string_view EVENT_MERGE_TOPLEVEL_CHANGE = "EVENT_MERGE_TOPLEVEL_CHANGE";
  // none: the slime skin was set.
  static constexpr std::string_view EVENT_SLIME_SKIN_CHANGE = "EVENT_SLIME_SKIN_CHANGE";
  // none: the hub's trigger panel upgraded a building.
  static constexpr std::string_view EVENT_BUILDING_LEVELUP = "EVENT_BUILDING_LEVELUP";
  // none: the player passed a stage door.
  static constexpr std::string_view EVENT_DOOR_PASS = "EVENT_DOOR_PASS";
  // LearningType: the tutorial controller started a lesson.
  static constexpr std::string_view Event_Start_learning = "Event_Start_learning";
  // LearningType: the tutorial controller finished a lesson.
  static constexpr std::string_view Event_Finish_learning = "Event_Finish_learning";
};

}  // namespace game
