/*
 * Counts the skills that the farm's slime levels grant, makes the shield and drone objects from
 * those counts, and answers queries about levels, slots and the shield. Instance() fills
 * skillLevelDict when it first caches the component for a world; LoadSkill() reads those counts to
 * fill skillDict. UseShield() works from skillDict, so it reports false until LoadSkill() has made
 * a shield.
 */
#include "game/combat/skills/SkillControl.h"

#include "game/combat/skills/SkillBase.h"
#include "game/combat/skills/SkillSlotConfig.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/TableReader.h"
#include "game/framework/core/WorldStatics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace game {

static const bool kSkillControlReg = engine::RegisterComponent<SkillControl>("SkillControl");
// The comma expression stores the factory during static initialisation and yields true, so the
// constant exists to run that assignment.
static const bool kSkillControlSeam = (ISkillControl::findOrCreate = [] { return static_cast<ISkillControl*>(SkillControl::Instance()); }, true);

namespace {
struct Cached {
  engine::Ref<SkillControl> instance;
};
}  // namespace

SkillControl* SkillControl::Instance() {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  Cached& cached = WorldStatics::For<Cached>(*world);
  if (SkillControl* live = cached.instance.Get()) return live;
  // Nothing is searched for or made during shutdown, though an instance already cached is still
  // returned above.
  if (world->isQuitting()) return nullptr;
  SkillControl* found = world->FindObjectOfType<SkillControl>();
  if (!found) found = world->CreateObject("SkillControl")->AddComponent<SkillControl>();
  // Cached before the count, so a nested Instance() call would return this object instead of
  // starting again.
  cached.instance = found;
  found->LoadSkillConfig();
  return found;
}

void SkillControl::Awake() { SeamSlot<ISkillControl>::Register(this); }

void SkillControl::LoadSkillConfig() {
  // Clearing first makes a second call a recount rather than an addition.
  skillLevelDict.clear();
  const int top = GameData::Instance().GetMergeTopLevel();
  for (int level = 1; level <= top; ++level) {
    const SlimeLevelTemplate* row = SlimeLevelTemplate::Tem(level);
    if (!row) continue;
    for (std::string_view token : TableReader::SplitList(row->skill)) {
      if (token.empty()) continue;
      SkillType type;
      // ToEnum would count an unknown name as its zero value, the shield.
      if (!EnumFromName(token, type)) {
        engine::Log::Error("SkillControl: slime level {} names \"{}\", which is no skill; it is skipped", level, token);
        continue;
      }
      // A new key starts at 0: a skill named by levels 2 and 5 ends at 2, and one never named gets
      // no entry.
      ++skillLevelDict[type];
    }
  }
}

bool SkillControl::SceneHasSkills(std::string_view sceneName) {
  return sceneName == "MainStage" || sceneName == "SurviveStage" || sceneName == "Mainbase";
}

void SkillControl::LoadSkill() {
  if (!SceneHasSkills(world().scenes().activeSceneName())) return;
  for (SkillType type : {SkillType::Shield, SkillType::Wing}) {
    const int level = GetSkillLevel(type);
    if (level <= 0) continue;
    skillDict[type] = SkillBase::CreateSkill(type, level, nullptr);
  }
}

int SkillControl::GetSkillLevel(SkillType type) {
  auto it = skillLevelDict.find(type);
  return it == skillLevelDict.end() ? 0 : it->second;
}

int SkillControl::GetSlotNumber() {
  const int maxCount = GameConfig::Instance().weaponSlimeMaxCount;
  // This mode gets the full maximum whatever the slot skill's level is.
  if (GameData::Instance().CurrentGameType == GameType::CrazyStage) return maxCount;
  const int level = GetSkillLevel(SkillType::Slot);
  if (level <= 0) return 0;
  // The cast also gives null for a null pointer, so an absent asset and one of another type share
  // the branch below.
  const auto* config = dynamic_cast<const SkillSlotConfig*>(BaseSkillConfig::Load(SkillType::Slot));
  if (!config) {
    engine::Log::ErrorOnce("SkillControl.slots", "SkillControl: no slot skill configuration; no companion slots");
    return 0;
  }
  // With a maximum of 3, a configured 4 gives 3 and a configured 2 stays 2.
  return std::min(config->SlotsOfLevel(level), maxCount);
}

bool SkillControl::UseShield() {
  auto it = skillDict.find(SkillType::Shield);
  if (it == skillDict.end()) return false;
  SkillBase* shield = it->second.Get();
  // The check must come before UseSkill(), which takes a layer without testing that one is left.
  if (!shield || !shield->CanUseSkill()) return false;
  shield->UseSkill();
  return true;
}

}  // namespace game
