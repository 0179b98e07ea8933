/*
 * Fills the stand points of the main stage with enemies of shuffled kinds and hands one over when
 * a trigger's message names its stand point. Start places them and Awake binds the message; the
 * taking itself is left to the base class.
 */
#include "game/stages/offered/AdEnemyHolder.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/EnemyBase.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/offered/IOfferedEnemyStage.h"

namespace game {

static const bool kAdEnemyHolderReg = engine::RegisterComponent<AdEnemyHolder>("AdEnemyHolder");

void AdEnemyHolder::Awake() {
  RegisterMessage("GetAdEnemy", [this](const engine::MessageArg& arg) { GetAdEnemy(arg.intValue); });
}

void AdEnemyHolder::Start() {
  const IOfferedEnemyStage& stage = IOfferedEnemyStage::Instance();
  if (stage.CurrentStageNo() == 1) {
    // The holder is among its parent's children, so it is switched off too, and the return keeps
    // anything from being spawned.
    if (engine::Transform* parent = transform().parent())
      for (engine::Transform* child : parent->children()) child->object().SetActive(false);
    return;
  }
  std::string kinds;
  if (stage.GetAdCharacter(kinds)) {
    std::vector<std::string> names = SplitKinds(kinds);
    QuindleUtils::Reshuffle(names);
    // The shorter list decides: two kinds on three stand points leave the third without an entry,
    // and asking for number 3 then only logs a warning.
    for (size_t i = 0; i < standPoints.size() && i < names.size(); ++i) {
      EnemyBase* e = SpawnAdEnemy(kTemplatePrefix + names[i], standPoints[i].Get());
      // A failed spawn is stored as an empty reference, which keeps index i matched to stand point
      // i.
      spawnEnemys.emplace_back(e);
    }
  }
  HideTriggerTips();
}

void AdEnemyHolder::GetAdEnemy(int no) { TakeEnemy(no, "GetAdEnemy", IOfferedEnemyStage::Instance().CurrentStageNo()); }

}  // namespace game
