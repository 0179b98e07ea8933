#include "game/base/HostageSlime.h"

#include "engine/core/SceneObject.h"

namespace game {

static const bool kHostageSlimeReg = engine::RegisterComponent<HostageSlime>("HostageSlime");

void HostageSlime::Fields(engine::FieldList<HostageSlime>& f) {
  HostageBase::Fields(f);
  f.Field("levelList", &HostageSlime::levelList).Field("SlimeLevel", &HostageSlime::SlimeLevel);
}

void HostageSlime::Awake() {
  HostageBase::Awake();
  SetSlimeLevel(SlimeLevel);
}

void HostageSlime::SetSlimeLevel(int level) {
  SlimeLevel = level;
  for (size_t i = 0; i < levelList.size(); ++i)
    if (engine::SceneObject* model = levelList[i].Get()) model->SetActive(static_cast<int>(i) == level - 1);
}

}  // namespace game
