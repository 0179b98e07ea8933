/*
 * Keeps the loot of the scene in lists of handles and turns amounts into thrown prefabs. AddLoot
 * puts a piece into mUnCollectItems, and into mLootByRadiusItems as well when its collect type is
 * ByRadius; RemoveLoot takes it out of both. Update runs CollectPass, which gathers the pieces
 * near the target, drops them from mUnCollectItems and starts their pull; CollectAll does the same
 * for the current level part at a distance of 999. Resource throws go through Spawn, which splits
 * the number into priced pieces, while the other throws place a single prefab each.
 */
#include "game/stages/loot/LootControl.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/skills/SkillControl.h"
#include "game/data/props/PlayerPropManager.h"
#include "game/data/save/GameData.h"
#include "game/data/types/EnumNames.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/loot/LootBase.h"
#include "game/stages/loot/LootRes.h"
#include "game/stages/parts/LevelPart.h"

#include <algorithm>

namespace game {

static const bool kLootControlReg = engine::RegisterComponent<LootControl>("LootControl");

namespace {

// Besides the given piece this drops handles whose object is gone, so the lists shed dead entries
// on each removal. The order of the rest is kept.
template <class List>
void Erase(List& list, const LootBase* loot) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& r) { return !r || r.Get() == loot; }), list.end());
}

// An empty path marks a kind that is not thrown as a priced resource; Spawn answers it with no
// pieces.
std::string_view ResTemplate(LootObject kind) {
  switch (kind) {
    case LootObject::Coin: return LootControl::kCoin;
    case LootObject::Diamond: return LootControl::kDiamond;
    case LootObject::Card: return LootControl::kCard;
    default: return {};
  }
}

// The cast to unsigned char matters: tolower is undefined for the negative values a plain char can
// hold.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// The slot holds the interface, so the cast gives nullptr both for an empty slot and for another
// implementation of ILootControl.
LootControl* LootControl::Current() { return dynamic_cast<LootControl*>(SeamSlot<ILootControl>::Get()); }

// Tries the registered control first, then the world's objects, and makes a new one last. The
// result is nullptr when there is no current world, so callers that may run without one must
// check.
LootControl* LootControl::Instance() {
  if (LootControl* live = Current()) return live;
  engine::World* w = engine::World::Current();
  if (!w) return nullptr;
  if (LootControl* found = w->FindObjectOfType<LootControl>()) return found;
  // The scene's own controller whose root wakes after the caller's: a second one made here
  // would hold the caller's settings while the loot registers with the scene's.
  if (LootControl* found = w->FindObjectOfType<LootControl>(true)) return found;
  return w->CreateObject("LootControl")->AddComponent<LootControl>();
}

// The merge scene returns early with a range of 999 and never reads the skill; elsewhere the range
// comes from the CollectRange prop at the player's skill level.
void LootControl::Awake() {
  SeamSlot<ILootControl>::Register(this);
  playerContainer = PlayerContainer::Instance();
  isMergeScene = world().scenes().activeSceneName() == "MergeScene";
  if (isMergeScene) {
    mCollectRange = 999;
    return;
  }
  // The prop is read one level above the skill: skill level 0, also used without a SkillControl,
  // reads prop level 1, and skill level 2 reads prop level 3. Without a prop manager the range
  // keeps its default of 1.
  const int skillLevel = SkillControl::Instance() ? SkillControl::Instance()->GetSkillLevel(SkillType::CollectRange) : 0;
  if (PlayerPropManager* props = PlayerPropManager::Instance())
    mCollectRange = props->GetPropByLevel(PropType::CollectRange, skillLevel + 1);
}

void LootControl::OnDestroy() { SeamSlot<ILootControl>::Unregister(this); }

// The collect type is read once, here, so changing it later does not move the piece between the
// lists. Duplicates are not filtered, but RemoveLoot takes out all copies at once.
void LootControl::AddLoot(LootBase* loot) {
  if (!loot) return;
  mUnCollectItems.emplace_back(loot);
  if (loot->collectType == LootBase::CollectType::ByRadius) mLootByRadiusItems.emplace_back(loot);
}

void LootControl::RemoveLoot(LootBase* loot) {
  Erase(mUnCollectItems, loot);
  Erase(mLootByRadiusItems, loot);
}

void LootControl::Update() {
  if (isMergeScene || world().time().frameCount() % 3 == 0) CollectPass();
}

// Matches are gathered first and pulled afterwards, so a pull that ends in RemoveLoot cannot upset
// the loop over mLootByRadiusItems. A pulled piece leaves mUnCollectItems at once, which puts it
// out of reach of ClearLoots, but it stays in the radius list until RemoveLoot and is tested again
// by later passes.
void LootControl::CollectPass() {
  tempCollectItems.clear();
  engine::Transform* target = nullptr;
  if (isMergeScene) {
    target = mergeTargetTrans.Get();
  } else {
    // The handle is looked up again when the container seen in Awake is missing or gone.
    if (!playerContainer) playerContainer = PlayerContainer::Instance();
    if (PlayerContainer* pc = playerContainer.Get()) target = pc->ControlledPlayerTrans();
  }
  if (!target) return;
  // A range below 1 counts as 1: 0.4 becomes 1, while 3.5 stays 3.5.
  collectDistance = std::max(mCollectRange, 1.f);
  const engine::Vec3 at = target->position();
  for (const auto& ref : mLootByRadiusItems)
    if (LootBase* loot = ref.Get(); loot && loot->CheckCanCollect(at, collectDistance)) tempCollectItems.push_back(loot);
  for (LootBase* loot : tempCollectItems) {
    Erase(mUnCollectItems, loot);
    if (isMergeScene) loot->CollectByRadiusMerge(target);
    else loot->CollectByRadius(target);
  }
}

// Differs from CollectPass in its fixed distance and in the filter by level part. It ignores the
// merge target and pulls towards the controlled body with CollectByRadius in any scene.
void LootControl::CollectAll() {
  tempCollectItems.clear();
  PlayerContainer* pc = PlayerContainer::Instance();
  engine::Transform* target = pc ? pc->ControlledPlayerTrans() : nullptr;
  if (!target) return;
  collectDistance = 999;
  EnemyContainer* current = EnemyContainer::Instance();
  ILevelPart* part = current ? current->levelPart.Get() : nullptr;
  const engine::Vec3 at = target->position();
  for (const auto& ref : mLootByRadiusItems) {
    LootBase* loot = ref.Get();
    // Without a current level part nothing matches, so nothing is pulled.
    if (!loot || !part || loot->BelongLevelPart.Get() != part) continue;
    if (loot->CheckCanCollect(at, collectDistance)) tempCollectItems.push_back(loot);
  }
  for (LootBase* loot : tempCollectItems) {
    Erase(mUnCollectItems, loot);
    loot->CollectByRadius(target);
  }
}

// The level part is known here by its interface alone; the cross cast to Component reaches its
// transform. A null part passes through the cast as null, and the pieces then get no parent.
engine::Transform* LootControl::CurrentPartParent() const {
  EnemyContainer* current = EnemyContainer::Instance();
  ILevelPart* part = current ? current->levelPart.Get() : nullptr;
  auto* comp = dynamic_cast<engine::Component*>(part);
  return comp ? &comp->transform() : nullptr;
}

// The result holds just the pieces that really carry a LootRes, so it can be shorter than `parts`,
// and callers loop over it without null checks. Prices are set here, before the caller throws the
// pieces.
std::vector<LootRes*> LootControl::Spawn(LootObject lootObject, const engine::Vec3& pos, int number, int parts, float offset,
                                         engine::Transform* parent) {
  std::vector<LootRes*> out;
  const std::string_view path = ResTemplate(lootObject);
  // Zero, a negative number or a kind without a resource path gives an empty list, and the
  // caller's loop does nothing.
  if (number <= 0 || path.empty()) return out;
  for (int price : QuindleUtils::EvenSplit(number, parts)) {
    const engine::Vec3 at = pos + QuindleUtils::RandomOnSphere(offset, false);
    engine::SceneObject* go = QuindleUtils::InstantiatePrefab(path, at, engine::Quat(1, 0, 0, 0), parent);
    LootRes* res = go ? go->GetComponent<LootRes>() : nullptr;
    if (!res) continue;
    res->Price = price;
    out.push_back(res);
  }
  return out;
}

// The number is split into a random count of pieces, and each rolls its own throw values, so they
// scatter instead of landing in one spot.
void LootControl::ThrowRes(LootObject lootObject, const engine::Vec3& pos, int number) {
  engine::Random& r = world().random();
  for (LootRes* res : Spawn(lootObject, pos, number, r.Range(1, 5), 0.5f, CurrentPartParent()))
    res->ThrowOut(r.Range(1.5f, 2.f), r.Range(2.f, 5.f), r.Range(5.f, 8.f));
}

void LootControl::ThrowRes(LootObject lootObject, const engine::Vec3& pos, int number, std::function<void(LootRes*)> callback,
                           engine::Transform* parent) {
  engine::Random& r = world().random();
  for (LootRes* res : Spawn(lootObject, pos, number, 1, 0.5f, parent)) {
    // Set before the throw, so the callback is in place by the time the piece can be taken.
    res->ED_OnLootRemove = callback;
    res->ThrowOut(r.Range(1.5f, 2.f), r.Range(2.f, 5.f), r.Range(5.f, 8.f));
  }
}

// Splits like ThrowRes but throws with other ranges: the last value lies between 0 and 1 instead
// of 5 and 8.
void LootControl::ThrowResBuilder(LootObject lootObject, const engine::Vec3& pos, int number) {
  engine::Random& r = world().random();
  for (LootRes* res : Spawn(lootObject, pos, number, r.Range(1, 5), 0.5f, CurrentPartParent()))
    res->ThrowOut(r.Range(0.5f, 1.5f), r.Range(2.f, 8.f), r.Range(0.f, 1.f));
}

// The whole number is credited once, before any piece exists. paidOnThrow then stops
// LootRes::LootItem from paying again: for 30 coins the balance rises by 30 here, and the pieces
// later add only their tips.
void LootControl::ThrowResMerge(LootObject lootObject, const engine::Vec3& pos, int number, bool scaleDown) {
  // Farm loot is credited as it is thrown: leaving the farm while it flies loses nothing.
  if (number <= 0) return;
  const ResType type = lootObject == LootObject::Diamond ? ResType::Diamond : lootObject == LootObject::Card ? ResType::Card : ResType::Coin;
  GameData::Instance().AddResourceByType(type, number);
  for (LootRes* res : Spawn(lootObject, pos, number, 10, 0.2f, nullptr)) {
    res->paidOnThrow = true;
    if (scaleDown) res->transform().SetLocalScale(res->transform().localScale() * 0.5f);
    res->ThrowOutMerge();
  }
}

// The height of `pos` is dropped and the item is placed at y 0. Exists is asked first, so a kind
// without a prefab skips the instantiation and is logged.
void LootControl::ThrowItem(LootObject lootObject, const engine::Vec3& pos) {
  const std::string path = std::string(kItemPrefix) + EnumName(lootObject);
  if (!world().resources().Exists(path) ||
      !QuindleUtils::InstantiatePrefab(path, engine::Vec3(pos.x, 0, pos.z), engine::Quat(1, 0, 0, 0), nullptr))
    engine::Log::Error("LootObject Error:{}", EnumName(lootObject));
}

void LootControl::ThrowWeapon(LootObject weapon, const engine::Vec3& pos) {
  // Only the enum name is lowered; the prefix keeps its case, so a weapon prefab must be named
  // Loot followed by the lowercase name.
  const std::string path = std::string(kWeaponPrefix) + Lower(EnumName(weapon));
  if (!world().resources().Exists(path) ||
      !QuindleUtils::InstantiatePrefab(path, engine::Vec3(pos.x, 0, pos.z), engine::Quat(1, 0, 0, 0), nullptr))
    engine::Log::Error("LootObject Error:{}", EnumName(weapon));
}

void LootControl::ThrowWeaponBox(const engine::Vec3& pos) {
  if (!world().resources().Exists(kWeaponBox) ||
      !QuindleUtils::InstantiatePrefab(kWeaponBox, pos + QuindleUtils::RandomOnSphere(0.3f, false), engine::Quat(1, 0, 0, 0), nullptr))
    engine::Log::Error("LootObject Error:{}", EnumName(LootObject::WeaponBox));
}

// Unlike ThrowItem this keeps the height of `pos` and shifts the point by a random offset of 0.3,
// so things dropped together do not share one point.
void LootControl::ThrowHeart(const engine::Vec3& pos) {
  QuindleUtils::InstantiatePrefab(std::string(kItemPrefix) + "Heart", pos + QuindleUtils::RandomOnSphere(0.3f, false),
                                  engine::Quat(1, 0, 0, 0), nullptr);
}

void LootControl::ThrowKey(const engine::Vec3& pos) {
  QuindleUtils::InstantiatePrefab(std::string(kItemPrefix) + "Key", pos + QuindleUtils::RandomOnSphere(0.3f, false),
                                  engine::Quat(1, 0, 0, 0), nullptr);
}

// Call this after Awake, which sets isMergeScene from the scene name and would overwrite it. The
// collect range stays as Awake left it, and a null target makes CollectPass do nothing.
void LootControl::InitMerge(engine::Transform* targetTrans) {
  isMergeScene = true;
  mergeTargetTrans = targetTrans;
}

void LootControl::ClearLoots() {
  // Works on a copy, because removing a piece may call RemoveLoot and change the member list
  // during the loop. The copy holds handles, so a piece that vanishes meanwhile is skipped.
  const auto all = mUnCollectItems;
  for (const auto& ref : all)
    if (LootBase* loot = ref.Get()) loot->Remove();
  mUnCollectItems.clear();
}

// Removes the kinds numbered 100 and up: 99 stays, 100 goes. The list is not cleared afterwards,
// since the other kinds are still lying there.
void LootControl::ClearSmallItemLoots() {
  const auto all = mUnCollectItems;
  for (const auto& ref : all)
    if (LootBase* loot = ref.Get(); loot && static_cast<int>(loot->lootObject) >= 100) loot->Remove();
}

}  // namespace game
