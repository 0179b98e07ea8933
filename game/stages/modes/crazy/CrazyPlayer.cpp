/*
 * Makes allies and passes them to the player through a queue. TakeAlly checks what it needs,
 * creates the enemy, queues it and tries a handover at once; Update keeps trying each frame until
 * the steered body can accept. Each call to HandOver passes on at most one ally, oldest first. The
 * live instance is kept in a slot of the world's statics, which Awake fills.
 */
#include "game/stages/modes/crazy/CrazyPlayer.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/WorldStatics.h"
#include "game/stages/loot/LootControl.h"

#include <string>

namespace game {

static const bool kCrazyPlayerReg = engine::RegisterComponent<CrazyPlayer>("CrazyPlayer");

namespace {
struct CrazyPlayerSlot {
  engine::Ref<CrazyPlayer> live;
};
}  // namespace

void CrazyPlayer::Fields(engine::FieldList<CrazyPlayer>& f) { f.Field("developerKeys", &CrazyPlayer::developerKeys); }

CrazyPlayer* CrazyPlayer::Instance() {
  CrazyPlayerSlot* s = WorldStatics::Current<CrazyPlayerSlot>();
  return s ? s->live.Get() : nullptr;
}

void CrazyPlayer::Awake() {
  if (CrazyPlayerSlot* s = WorldStatics::Current<CrazyPlayerSlot>()) s->live = this;
}

// True means the ally was made and queued, not that the player already steers it. All checks that
// can fail without creating anything come first.
bool CrazyPlayer::TakeAlly(RoleType role) {
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* body = pc ? pc->ControlledPlayerBase.Get() : nullptr;
  EnemyContainer* container = EnemyContainer::Instance();
  if (!body || !container || !container->object().activeInHierarchy()) {
    engine::Log::Error("TakeAlly {}: no steered body or no active enemy container", EnumName(role));
    return false;
  }
  const std::string path = std::string(kAllyPrefix) + EnumName(role);
  if (!world().resources().Exists(path)) {
    engine::Log::Error("TakeAlly: no template {}", path);
    return false;
  }
  const engine::Transform& at = body->transform();
  engine::SceneObject* go = world().Instantiate(path, at.position(), at.rotation(), &container->transform());
  // The enemy may sit on a child, active or not. If the template holds none, the new object is
  // destroyed so that no empty body stays in the scene.
  EnemyBase* enemy = go ? go->GetComponentInChildren<EnemyBase>(true) : nullptr;
  if (!enemy) {
    engine::Log::Error("TakeAlly: {} holds no enemy", path);
    if (go) world().Destroy(go);
    return false;
  }
  enemy->SetIsAdEnemy(true);
  enemy->InitSpawnEnemy(kAllyLevel, false);
  pending_.emplace_back(enemy);
  // Tried at once, so a body that is ready takes the ally within this call. Older allies still go
  // first.
  HandOver();
  return true;
}

// Safe to call at any time: with nothing pending or no ready body it leaves the waiting allies for
// a later call. Entries whose enemy was destroyed while waiting are dropped first, or one of them
// would block the queue.
void CrazyPlayer::HandOver() {
  while (!pending_.empty() && !pending_.front()) pending_.pop_front();
  if (pending_.empty()) return;
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* body = pc ? pc->ControlledPlayerBase.Get() : nullptr;
  // Mid-swallow or mid-change the steered body cannot pass anything on yet.
  if (!body || !body->IsControl) return;
  EnemyBase* enemy = pending_.front().Get();
  // Removed before the change of body starts, so the same enemy cannot be handed over twice.
  pending_.pop_front();
  if (auto* hero = dynamic_cast<GloobPlayer*>(body)) {
    // Swallow takes no argument and works on this target, so it must be set first. Other bodies
    // have no swallow step here and change control directly.
    hero->mCurrentSwallowTarget = enemy;
    hero->Swallow();
  } else {
    body->ChangeControlSlave(enemy);
  }
}

void CrazyPlayer::Update() {
  HandOver();
  if (developerKeys) DeveloperKeys();
}

// Each key acts on the frame it goes down, not while it is held. A draw that yields None does
// nothing, and a missing container or body skips that key's action.
void CrazyPlayer::DeveloperKeys() {
  const engine::Input* input = world().FindService<engine::Input>();
  if (!input) return;
  if (input->GetKeyDown(engine::Key::R)) {
    const RoleType role = RoleTypeSO::Instance().GetRandomUnlockSpecialRoleType();
    if (role != RoleType::None) TakeAlly(role);
  }
  if (input->GetKeyDown(engine::Key::T)) {
    if (SonSlimeContainer* sons = SonSlimeContainer::Instance()) {
      const int slot = QuindleUtils::RandomInt(0, 4);
      const LootObject kind = SmallWeaponSO::Instance().GetRandomLootBySlotLevel(QuindleUtils::RandomInt(1, 5));
      if (kind != LootObject::None) sons->AddWeaponToSlot(slot, kind, QuindleUtils::RandomInt(1, 5));
    }
  }
  if (input->GetKeyDown(engine::Key::Y)) {
    PlayerContainer* pc = PlayerContainer::Instance();
    engine::Transform* t = pc ? pc->ControlledPlayerTrans() : nullptr;
    if (LootControl* loot = LootControl::Instance(); loot && t) loot->ThrowWeaponBox(t->position() + QuindleUtils::RandomOnSphere(3, true));
  }
}

}  // namespace game
