#include "game/stages/offered/AdEnemyHolder.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/EnemyBase.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/offered/IOfferedEnemyStage.h"

namespace game {

static const bool kAdEnemyHolderReg = engine::RegisterComponent<AdEnemyHolder>("AdEnemyHolder");

namespace {
std::vector<std::string> SplitKinds(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (from <= text.size()) {
    size_t to = text.find(',', from);
    if (to == std::string::npos) to = text.size();
    std::string name = text.substr(from, to - from);
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (!name.empty()) out.push_back(std::move(name));
    from = to + 1;
  }
  return out;
}
}  // namespace

void AdEnemyHolder::Awake() {
  RegisterMessage("GetAdEnemy", [this](const engine::MessageArg& arg) { GetAdEnemy(arg.intValue); });
}

void AdEnemyHolder::Start() {
  const IOfferedEnemyStage& stage = IOfferedEnemyStage::Instance();
  if (stage.CurrentStageNo() == 1) {
    if (engine::Transform* parent = transform().parent())
      for (engine::Transform* child : parent->children()) child->object().SetActive(false);
    return;
  }
  std::string kinds;
  if (stage.GetAdCharacter(kinds)) {
    std::vector<std::string> names = SplitKinds(kinds);
    QuindleUtils::Reshuffle(names);
    for (size_t i = 0; i < standPoints.size() && i < names.size(); ++i) {
      EnemyBase* e = SpawnAdEnemy(kTemplatePrefix + names[i], standPoints[i].Get());
      spawnEnemys.emplace_back(e);
    }
  }
  HideTriggerTips();
}

void AdEnemyHolder::GetAdEnemy(int no) { TakeEnemy(no, "GetAdEnemy", IOfferedEnemyStage::Instance().CurrentStageNo()); }

}  // namespace game
