/*
 * Keeps each property's level and value in two caches in front of the preferences store and the
 * PlayerPropTemplate table. A read goes from the value cache to the stored level and then to the
 * table row, and fills both caches. An upgrade finds its row first, then updates caches and store
 * together before it tells the rest of the game.
 */
#include "game/data/props/PlayerPropManager.h"

#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace game {

void PlayerPropManager::Awake() {
  // The list must be set before InitPropManager, which walks it to fill the caches.
  managedProp = {PropType::Hp, PropType::DamageBonus, PropType::CollectRange, PropType::AttachDuration};
  InitPropManager();
}

void PlayerPropManager::InitPropManager() {
  for (PropType t : managedProp) GetCurrentProp(t);
}

float PlayerPropManager::GetCurrentProp(PropType type) {
  auto cached = propValueDict.find(type);
  if (cached != propValueDict.end()) return cached->second;
  const int level = engine::Prefs::GetInt(PrefsKeys::Of(PrefsKeys::PREFIX_PROP_KEY, type), 1);
  const PlayerPropTemplate* row = PlayerPropTemplate::Tem(type, level);
  if (!row) {
    engine::Log::Error("GetCurrentProp Error{}", EnumName(type));
    return 0;
  }
  // Both caches are filled only once a row is found, so a failed read is tried and logged again on
  // the next call.
  propValueDict[type] = row->value;
  propLevelDict[type] = level;
  return row->value;
}

float PlayerPropManager::GetPropByLevel(PropType type, int level) const {
  const PlayerPropTemplate* row = PlayerPropTemplate::Tem(type, level);
  if (!row) {
    engine::Log::Error("GetPropByLevel Error{}", EnumName(type));
    return 0;
  }
  return row->value;
}

int PlayerPropManager::GetCurrentPropLevel(PropType type) const {
  auto it = propLevelDict.find(type);
  return it == propLevelDict.end() ? 0 : it->second;
}

int PlayerPropManager::LevelOf(PropType type) const {
  auto it = propLevelDict.find(type);
  if (it != propLevelDict.end()) return it->second;
  return engine::Prefs::GetInt(PrefsKeys::Of(PrefsKeys::PREFIX_PROP_KEY, type), 1);
}

// Goes through LevelOf rather than GetCurrentPropLevel, whose 0 for an unread type would make
// level 1 look like the next one.
const PlayerPropTemplate* PlayerPropManager::GetNextLevelPropTem(PropType type) const {
  return PlayerPropTemplate::Tem(type, LevelOf(type) + 1);
}

float PlayerPropManager::PropLevelUp(PropType type) {
  const int level = LevelOf(type) + 1;
  const PlayerPropTemplate* row = PlayerPropTemplate::Tem(type, level);
  if (!row) {
    // Screens offer no upgrade at the top level; never store a level without a value.
    engine::Log::Error("PropLevelUp Error{}: no row for level {}", EnumName(type), level);
    return 0;
  }
  propLevelDict[type] = level;
  engine::Prefs::SetInt(PrefsKeys::Of(PrefsKeys::PREFIX_PROP_KEY, type), level);
  auto cached = propValueDict.find(type);
  const float old = cached == propValueDict.end() ? 0.0f : cached->second;
  propValueDict[type] = row->value;
  // Sent after the caches and the store are updated, so a listener that calls GetCurrentProp gets
  // the new value.
  EventManager::TriggerEvent(EventNames::EVENT_PROP_LEVEL_UP);
  GameData::SendAnalyticsEvent("propUp", {{"type", type}, {"level", level}});
  // With 100 cached and 120 in the new row, this answers 20.
  return row->value - old;
}

}  // namespace game
