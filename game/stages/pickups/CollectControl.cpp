/*
 * Splits a reward amount into pickups scattered around a point, then hands those near the
 * controlled body over to it frame by frame. Throw fills mUnCollectItems, and the two ways out of
 * that list are Update, by distance, and CoCollectAll, all at once. Both take an item off the list
 * before calling CollectByPlayer on it. canThrow shuts Throw while a collect-all is running.
 */
#include "game/stages/pickups/CollectControl.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/WorldStatics.h"
#include "game/stages/pickups/CollectBase.h"

#include <algorithm>

namespace game {

static const bool kCollectControlReg = engine::RegisterComponent<CollectControl>("CollectControl");

namespace {
struct Cached {
  engine::Ref<CollectControl> live;
};

// Draws points in the cube from -1 to 1 until one lies inside the unit ball, which spreads them
// evenly through it. The ball fills about 52% of the cube, so two draws are usually enough.
engine::Vec3 InsideUnitBall(engine::Random& random) {
  for (;;) {
    const engine::Vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    if (engine::math::Dot(p, p) <= 1) return p;
  }
}

engine::Quat RandomRotation(engine::Random& random) {
  return engine::math::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f));
}
}  // namespace

CollectControl* CollectControl::Instance() {
  Cached* c = WorldStatics::Current<Cached>();
  if (!c) return nullptr;
  // A destroyed component empties the Ref, so the search runs again. A failed search is not
  // remembered either.
  if (CollectControl* live = c->live.Get()) return live;
  CollectControl* found = engine::World::Current()->FindObjectOfType<CollectControl>();
  c->live = found;
  return found;
}

void CollectControl::Awake() {
  _playerContainer = PlayerContainer::Instance();
  RegisterMessage("DebugThrow", [this](const engine::MessageArg&) { DebugThrow(); });
  RegisterMessage("CollectAll", [this](const engine::MessageArg&) { CollectAll(); });
}

engine::Transform* CollectControl::ControlledTrans() {
  // The container may not have been there yet in Awake, so the lookup is retried until it
  // succeeds.
  if (!_playerContainer) _playerContainer = PlayerContainer::Instance();
  PlayerContainer* pc = _playerContainer.Get();
  return pc ? pc->ControlledPlayerTrans() : nullptr;
}

float CollectControl::SwallowRange() {
  PlayerContainer* pc = _playerContainer.Get();
  // Only a GloobPlayer master has a swallow range; for any other, 0 lets the minimum in Update
  // decide.
  const auto* hero = pc ? dynamic_cast<const GloobPlayer*>(pc->MasterPlayer.Get()) : nullptr;
  return hero ? hero->AttachRange : 0;
}

void CollectControl::Throw(GameConstant::ResType resType, const engine::Vec3& pos, int number) {
  if (number <= 0 || !canThrow) return;
  engine::Random& random = world().random();
  const std::vector<int> parts = QuindleUtils::EvenSplit(number, random.Range(1, 5));
  const char* prefab = resType == GameConstant::ResType::Diamond ? kDiamondPrefab : kMoneyPrefab;
  for (int part : parts) {
    const engine::Vec3 at = pos + InsideUnitBall(random) * 0.3f + engine::Vec3(0, 1, 0);
    engine::SceneObject* o = world().Instantiate(prefab, at, RandomRotation(random));
    CollectBase* item = o ? o->GetComponent<CollectBase>() : nullptr;
    if (!item) continue;
    item->Price = part;
    item->ThrowOut();
    mUnCollectItems.emplace_back(item);
  }
}

void CollectControl::DebugThrow() {
  engine::Transform* t = ControlledTrans();
  if (!t) return;
  engine::Random& random = world().random();
  const engine::Vec3 pos = t->position();
  Throw(GameConstant::ResType::Coin, pos, random.Range(1, 10));
  Throw(GameConstant::ResType::Diamond, pos, random.Range(1, 10));
}

void CollectControl::Update() {
  tempCollectItems.clear();
  engine::Transform* target = ControlledTrans();
  if (!target) return;
  // An AttachRange of 8 collects from 8 away, while 3 is raised to 5.
  collectDistance = std::max(SwallowRange(), kMinCollectDistance);
  const engine::Vec3 at = target->position();
  // Picking, removing and collecting are separate passes, so mUnCollectItems does not change while
  // it is walked.
  for (const auto& r : mUnCollectItems)
    if (CollectBase* item = r.Get(); item && item->CheckCanCollect(at, collectDistance)) tempCollectItems.push_back(r);
  // Pickups destroyed in the meantime are dropped here too.
  std::erase_if(mUnCollectItems, [this](const engine::Ref<CollectBase>& r) {
    return !r || std::find(tempCollectItems.begin(), tempCollectItems.end(), r) != tempCollectItems.end();
  });
  for (const auto& r : tempCollectItems)
    if (CollectBase* item = r.Get()) item->CollectByPlayer(target, false);
}

void CollectControl::CollectAll() { StartSequence(CoCollectAll()); }

engine::Co CollectControl::CoCollectAll() {
  // Throw still works during this half second, so pickups thrown in it are collected as well.
  co_await engine::Wait::Seconds(0.5);
  canThrow = false;
  engine::Transform* target = ControlledTrans();
  std::vector<engine::Ref<CollectBase>> items;
  // The swap leaves the member list empty, so Update cannot collect the same items again.
  items.swap(mUnCollectItems);
  for (const auto& r : items)
    if (CollectBase* item = r.Get()) item->CollectByPlayer(target, true);
  // Amounts thrown during these two seconds are dropped, not kept for later.
  co_await engine::Wait::Seconds(2);
  canThrow = true;
}

}  // namespace game
