/*
 * Builds skill objects from prefabs and keeps the player's ones on the controlled body. The static
 * CreateSkill makes the object and hands over to the member CreateSkill, which prepares the shared
 * state and then calls the subclass's InitSkill. From then on each Update places the skill before
 * running its SkillUpdate.
 */
#include "game/combat/skills/SkillBase.h"

#include "game/combat/actor/PlayerContainer.h"
#include "game/framework/core/QuindleUtils.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

static const bool kSkillBaseReg = engine::RegisterComponent<SkillBase>("SkillBase");

namespace {
engine::Transform* PlayerContainerTransform() {
  PlayerContainer* pc = PlayerContainer::Instance();
  return pc ? &pc->transform() : nullptr;
}
engine::Transform* ControlledBody() {
  PlayerContainer* pc = PlayerContainer::Instance();
  return pc ? pc->ControlledPlayerTrans() : nullptr;
}
}  // namespace

std::string SkillBase::PrefabPath(SkillType type) { return "Prefabs/Skill/Skill_" + EnumName(type); }

SkillBase* SkillBase::CreateSkill(SkillType type, int level, engine::SceneObject* rootGo) {
  if (level == 0) return nullptr;
  engine::Transform* parent = rootGo ? &rootGo->transform() : PlayerContainerTransform();
  const std::string path = PrefabPath(type);
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(path, parent);
  if (!go) return nullptr;
  auto* skill = go->GetComponent<SkillBase>();
  if (!skill) {
    engine::Log::Error("SkillBase: '{}' carries no skill", path);
    // The instance already exists in the scene, so it has to be removed or it would remain there
    // without an owner.
    go->world().Destroy(go);
    return nullptr;
  }
  skill->CreateSkill(level);
  // These flags are set after InitSkill has run, so an override of InitSkill cannot use them to
  // recognise a display copy.
  if (rootGo) {
    skill->IsSkillShowOnly = true;
    skill->isFollowPlayer = false;
  }
  return skill;
}

// Level, configuration and scale are filled in before InitSkill so that overrides can read them.
// The configuration may be null, which overrides have to allow for.
void SkillBase::CreateSkill(int level) {
  skillLevel = level;
  baseSkillConfig = BaseSkillConfig::Load(skillType);
  saveScale = transform().localScale().x;
  InitSkill();
}

void SkillBase::UpdatePos() {
  if (IsSkillShowOnly) return;
  engine::Transform* body = ControlledBody();
  if (!body) return;
  if (isFollowPlayer) transform().SetPosition(body->position());
  // The scale follows the body even when isFollowPlayer is off. A saved scale of 0.5 on a body
  // scaled to 2 gives 1.
  transform().SetLocalScale(body->localScale() * saveScale);
}

void SkillBase::Update() {
  UpdatePos();
  SkillUpdate();
}

}  // namespace game
