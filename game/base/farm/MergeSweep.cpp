#include "game/base/farm/MergeSweep.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/SlimeShit.h"
#include "game/data/save/GameData.h"
#include "game/data/types/GameConstant.h"

namespace game {

static const bool kMergeSweepReg = engine::RegisterComponent<MergeSweep>("MergeSweep");

void MergeSweep::Fields(engine::FieldList<MergeSweep>& f) { f.Field("workingEffect", &MergeSweep::workingEffect); }

void MergeSweep::Awake() {
  agent = GetComponent<engine::NavMeshAgent>();
  // The robot drives straight at its dropping and the slimes make way: steering round the
  // wandering slimes, it crept for tens of seconds short of each goal.
  if (engine::NavMeshAgent* a = agent.Get()) a->obstacleAvoidanceType = engine::ObstacleAvoidanceType::None;
  mergeControl = MergeControl::Find();
  savePos = transform().position();
  if (GameData::Instance().GetMergeTopLevel() < kFirstTopLevel) object().SetActive(false);
  if (engine::ParticleSystem* fx = workingEffect.Get()) fx->Stop();
}

void MergeSweep::Active() {
  if (sweeping) return;
  if (engine::ParticleSystem* fx = workingEffect.Get()) fx->Play();
  sweeping = true;
  FindNextTarget();
}

void MergeSweep::Disable() {
  if (!sweeping) return;
  if (engine::ParticleSystem* fx = workingEffect.Get()) fx->Stop();
  sweeping = false;
  if (engine::NavMeshAgent* a = agent.Get()) a->SetDestination(savePos);
}

void MergeSweep::ChangeStatus() {
  if (sweeping) Disable();
  else Active();
}

void MergeSweep::FindNextTarget() {
  MergeControl* c = mergeControl.Get();
  engine::NavMeshAgent* a = agent.Get();
  if (!c || !a) return;
  // Handles of collected droppings read as none until the list drops them.
  std::erase_if(c->slimeShitList, [](const engine::Ref<SlimeShit>& s) { return !s.Get(); });
  if (c->slimeShitList.empty()) return;
  const int i = world().random().Range(0, static_cast<int>(c->slimeShitList.size()));
  a->SetDestination(c->slimeShitList[static_cast<size_t>(i)]->transform().position());
}

void MergeSweep::Update() {
  if (!sweeping) return;
  engine::NavMeshAgent* a = agent.Get();
  if (!a) return;
  // Without a path (nothing to drive to yet) it looks again every frame.
  if (!a->pathPending() && (!a->hasPath() || a->remainingDistance() <= a->stoppingDistance)) FindNextTarget();
}

void MergeSweep::OnTriggerEnter(engine::Collider& other) {
  if (!sweeping || other.object().layer() != GameConstant::LayerMask_Collect) return;
  if (SlimeShit* shit = other.object().GetComponent<SlimeShit>()) shit->Collect();
}

}  // namespace game
