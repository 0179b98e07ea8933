#pragma once
// The loot registry of a scene: throws new loot in arcs (dead enemies, chests and the cage,
// the hub's defence, the farm) and, every third frame (every frame on the farm), pulls the
// pullable loot lying within the collect range towards the controlled body. The lists hold
// handles only; each piece belongs to its own object.
//
//   LootControl::Instance()->ThrowRes(LootObject::Coin, pos, 12);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/framework/core/MulticastCallback.h"
#include "game/stages/ILootControl.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace game {

class LootBase;
class LootRes;
class PlayerContainer;

class LootControl : public engine::Component, public ILootControl {
 public:
  static constexpr std::string_view kCoin = "Prefabs/AllItem/LootItem/LootCoin";
  static constexpr std::string_view kDiamond = "Prefabs/AllItem/LootItem/LootDiamond";
  static constexpr std::string_view kCard = "Prefabs/AllItem/LootItem/LootCard";
  static constexpr std::string_view kItemPrefix = "Prefabs/AllItem/LootItem/Loot";
  static constexpr std::string_view kWeaponPrefix = "Prefabs/AllItem/LootItem/LootSmallItem/Loot";
  static constexpr std::string_view kWeaponBox = "Prefabs/AllItem/LootItem/LootWeaponBox";

  // The scene's control; made (an object "LootControl") when the scene has none.
  static LootControl* Instance();
  // The scene's control if it has one (never makes one).
  static LootControl* Current();

  std::vector<engine::Ref<LootBase>> mUnCollectItems;
  std::vector<engine::Ref<LootBase>> mLootByRadiusItems;
  engine::Ref<PlayerContainer> playerContainer;
  float mCollectRange = 1;  // the design's collectRange, read once on creation
  bool isMergeScene = false;
  engine::Ref<engine::Transform> mergeTargetTrans;
  std::vector<LootBase*> tempCollectItems;
  float collectDistance = 1;

  void AddLoot(LootBase* loot);
  void RemoveLoot(LootBase* loot);

  void ThrowRes(LootObject lootObject, const engine::Vec3& pos, int number) override;
  // One piece worth `number` with a pick-up callback, under `parent` (the scene root: none).
  void ThrowRes(LootObject lootObject, const engine::Vec3& pos, int number, std::function<void(LootRes*)> callback,
                engine::Transform* parent = nullptr);
  void ThrowResBuilder(LootObject lootObject, const engine::Vec3& pos, int number);
  void ThrowResMerge(LootObject lootObject, const engine::Vec3& pos, int number, bool scaleDown);
  void ThrowItem(LootObject lootObject, const engine::Vec3& pos) override;
  void ThrowWeapon(LootObject weapon, const engine::Vec3& pos) override;
  void ThrowWeaponBox(const engine::Vec3& pos) override;
  void ThrowHeart(const engine::Vec3& pos);
  void ThrowKey(const engine::Vec3& pos);
  void InitMerge(engine::Transform* targetTrans);
  void CollectAll();
  void ClearLoots();
  void ClearSmallItemLoots();
  void UpdateCollectRange() {}
  float collectRange() const override { return mCollectRange; }
  // One collection pass (the frame loop runs it every third frame).
  void CollectPass();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<LootControl>&) {}

 private:
  // Pieces of `lootObject` worth the parts of `number` split into `parts`, each started at
  // `pos` plus a random point on a sphere of `offset`, under `parent`.
  std::vector<LootRes*> Spawn(LootObject lootObject, const engine::Vec3& pos, int number, int parts, float offset,
                              engine::Transform* parent);
  engine::Transform* CurrentPartParent() const;
};

}  // namespace game
