/*
 * Keeps one stage's gate state and builds its parts along +z. The gate values are read from the
 * preferences on first use, cached, and written through on change. Each builder clears
 * currentRestParts and refills it, and GetStandPointPos later reads it by index, so a build has to
 * come before a lookup. CreateRandomStage returns template names that LoadStageFromInfo turns back
 * into parts at the same offsets, so the two must agree on naming and lengths.
 */
#include "game/stages/StageConfig.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/StageControl.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"

#include <fmt/format.h>

namespace game {

namespace {

// Key("StageUnlock_", 3) gives "StageUnlock_3". The stage number is therefore part of the saved
// data: renumbering a stage would attach it to another stage's values.
std::string Key(std::string_view prefix, int stageNo) { return std::string(prefix) + std::to_string(stageNo); }

bool Holds(const std::vector<engine::PrefabRef>& list, const engine::PrefabRef& ref) {
  for (const engine::PrefabRef& r : list)
    if (r == ref) return true;
  return false;
}

}  // namespace

// Registers the authored values only. The joined list, the built parts and the two cached gate
// values arise at run time and are left out.
void StageConfig::Fields(engine::FieldList<StageConfig>& f) {
  f.Field("stageNo", &StageConfig::stageNo)
      .Field("stageName", &StageConfig::stageName)
      .Field("bonusStageName", &StageConfig::bonusStageName)
      .Field("stagePartNumber", &StageConfig::stagePartNumber)
      .Field("unlockMapNeed", &StageConfig::unlockMapNeed)
      .Field("startPartLength", &StageConfig::startPartLength)
      .Field("restPartLength", &StageConfig::restPartLength)
      .Field("levelPartLength", &StageConfig::levelPartLength)
      .Field("endPartLength", &StageConfig::endPartLength)
      .Field("DefaultStage", &StageConfig::DefaultStage)
      .Field("StageTheme", &StageConfig::StageTheme)
      .Field("startParts", &StageConfig::startParts)
      .Field("restParts", &StageConfig::restParts)
      .Field("levelParts", &StageConfig::levelParts)
      .Field("endParts", &StageConfig::endParts)
      .Field("supportEnemys", &StageConfig::supportEnemys)
      .Field("adEnemys", &StageConfig::adEnemys)
      .Field("rebornEnemys", &StageConfig::rebornEnemys);
}

// The result is a view into ref.path, so the ref must outlive it. "Stages/Start_A" gives
// "Start_A"; a path without a slash comes back whole.
std::string_view StageConfig::TemplateName(const engine::PrefabRef& ref) {
  std::string_view path = ref.path;
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// allParts holds copies, so a change to one of the four lists after the first call does not reach
// it.
void StageConfig::Init() {
  if (isInit) return;
  isInit = true;
  allParts.clear();
  for (const auto* list : {&startParts, &restParts, &levelParts, &endParts}) allParts.insert(allParts.end(), list->begin(), list->end());
}

bool StageConfig::IsUnlocked() {
  if (isUnlocked == -1) isUnlocked = engine::Prefs::GetInt(Key(Prefix_StageUnlock, stageNo), 0);
  // Only a stored 1 counts as unlocked; a missing key reads as 0, which is locked.
  return isUnlocked == 1;
}

void StageConfig::UnlockStage() {
  // This call also fills the cache, and it keeps a repeated unlock from sending the event again.
  if (IsUnlocked()) return;
  isUnlocked = 1;
  engine::Prefs::SetInt(Key(Prefix_StageUnlock, stageNo), 1);
  GameData::SendAnalyticsEvent("UnlockStage", {{"no", stageNo}});
}

int StageConfig::GetStagePiece() {
  if (_pieceNumbers == -1) _pieceNumbers = engine::Prefs::GetInt(Key(Prefix_StagePiece, stageNo), 0);
  return _pieceNumbers;
}

void StageConfig::AddStagePiece(int addPiece) {
  // Goes through GetStagePiece so that the stored count is loaded first. With 5 stored and 3 added
  // this gives 8; adding to an unread cache would start from -1 and save 2.
  _pieceNumbers = GetStagePiece() + addPiece;
  engine::Prefs::SetInt(Key(Prefix_StagePiece, stageNo), _pieceNumbers);
}

std::string StageConfig::GetStageShowName() const {
  const StageControl* registry = StageControl::Instance();
  if (registry && registry->IsStageFinishOnce(stageNo)) return bonusStageName;
  return fmt::format("Stage{}", stageNo);
}

// Puts a part at z with no turn, as a child of rootGo. Returns null when there is no current world
// or the ref is empty, so callers test the result before they record it.
engine::SceneObject* StageConfig::Place(const engine::PrefabRef& part, float z, engine::SceneObject& rootGo) {
  engine::World* world = engine::World::Current();
  if (!world || part.empty()) return nullptr;
  const engine::Vec3 at(0, 0, z);
  const engine::Quat none(1, 0, 0, 0);
  engine::World::InstantiateOptions options;
  options.parent = &rootGo.transform();
  options.position = &at;
  options.rotation = &none;
  return world->Instantiate(part.path, options);
}

void StageConfig::CreateDefaultStage(engine::SceneObject& rootGo) {
  currentRestParts.clear();
  engine::SceneObject* stage = Place(DefaultStage, 0, rootGo);
  if (!stage) {
    engine::Log::Error("StageConfig {}: no default stage to build", stageNo);
    return;
  }
  // The order in which this walk yields the rest parts becomes their index, which is what a saved
  // progress refers to.
  for (LevelPart* part : stage->GetComponentsInChildren<LevelPart>(false))
    if (part->IsRestPart()) currentRestParts.emplace_back(&part->object());
}

std::string StageConfig::CreateRandomStage(engine::SceneObject& rootGo) {
  Init();
  currentRestParts.clear();
  std::string info;
  const engine::PrefabRef start = QuindleUtils::RandomList(startParts);
  if (engine::SceneObject* go = Place(start, 0, rootGo)) currentRestParts.emplace_back(go);
  info = std::string(TemplateName(start)) + ",";
  stagePartNumber = 1;
  std::vector<engine::PrefabRef> firsts;
  for (const engine::PrefabRef& ref : levelParts)
    if (TemplateName(ref).find("part1") != std::string_view::npos) firsts.push_back(ref);
  // The battle part starts where the start part ends, z 50 by default, which is also where
  // LoadStageFromInfo puts the second name. It is not added to currentRestParts, so the start part
  // at index 0 is the one entry of a random run.
  if (!firsts.empty()) {
    const engine::PrefabRef battle = QuindleUtils::RandomList(firsts);
    info += TemplateName(battle);
    Place(battle, static_cast<float>(startPartLength), rootGo);
  }
  return info;
}

// Walks the comma-separated names and lays the parts end to end. With the default lengths
// "Start_A,Battle_part1" puts the start part at z 0 and the battle part at z 50, and leaves offset
// at 125. An empty string builds nothing.
void StageConfig::LoadStageFromInfo(std::string_view stageInfo, engine::SceneObject& rootGo) {
  Init();
  currentRestParts.clear();
  float offset = 0;
  size_t from = 0;
  // The test is <= so that an empty last name still gets its turn; the loop ends because from
  // becomes size + 1 once no comma is left.
  while (from <= stageInfo.size()) {
    size_t to = stageInfo.find(',', from);
    if (to == std::string_view::npos) to = stageInfo.size();
    const std::string_view name = stageInfo.substr(from, to - from);
    from = to + 1;
    // The first template with this name wins, in the order start, rest, level, end, so names
    // should be unique across the four lists.
    const engine::PrefabRef* found = nullptr;
    for (const engine::PrefabRef& ref : allParts)
      if (TemplateName(ref) == name) {
        found = &ref;
        break;
      }
    // An unknown name (or the empty one after a trailing ",") is skipped and takes no room.
    if (!found || name.empty()) continue;
    engine::SceneObject* go = Place(*found, offset, rootGo);
    // The list a template belongs to decides its length and whether it gets an index. The offset
    // advances even when Place returned null, so the parts after it keep their positions.
    if (Holds(startParts, *found)) {
      if (go) currentRestParts.emplace_back(go);
      offset += static_cast<float>(startPartLength);
    } else if (Holds(restParts, *found)) {
      if (go) currentRestParts.emplace_back(go);
      offset += static_cast<float>(restPartLength);
    } else if (Holds(levelParts, *found)) {
      offset += static_cast<float>(levelPartLength);
    } else {
      offset += static_cast<float>(endPartLength);
    }
  }
}

// A progress of -1, meaning no saved run, fails the range test like any other bad index. Each link
// down to the stand point may be missing, and `out` is written only on success.
bool StageConfig::GetStandPointPos(int index, engine::Vec3& out) const {
  if (index < 0 || index >= static_cast<int>(currentRestParts.size())) return false;
  engine::SceneObject* go = currentRestParts[static_cast<size_t>(index)].Get();
  LevelPart* part = go ? go->GetComponent<LevelPart>() : nullptr;
  LogicWallControl* control = part ? part->logicWallControl.Get() : nullptr;
  engine::Transform* stand = control ? control->standPointTrans.Get() : nullptr;
  if (!stand) return false;
  out = stand->position();
  return true;
}

}  // namespace game
