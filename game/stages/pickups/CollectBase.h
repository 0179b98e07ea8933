#pragma once
// A coin or diamond pickup scattered by CollectControl: thrown up on a short arc, it may be
// pulled after a second, flies to the controlled body along its curve and credits its value
// when it arrives (or, for a collect-all, when it sets off).
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/data/props/ValueCurve.h"
#include "game/data/types/GameConstant.h"

namespace engine {
class Rigidbody;
}  // namespace engine

namespace game {

class CollectBase : public engine::Component {
 public:
  static constexpr float kFarDistance = 10;   // beyond it the flight takes longer
  static constexpr float kTargetLift = 1.5f;  // aims above the body's feet

  ValueCurve curve;
  float collectTime = 1;       // seconds of flight
  float collectDelayTime = 1;  // seconds before it may be pulled
  bool isCollected = false;
  bool _isCollectAll = false;
  engine::Ref<engine::Rigidbody> mRbs;
  engine::Ref<engine::Transform> mTargetTrans;
  engine::Vec3 startPos{0};
  engine::Vec3 lastTargetPos{0};
  float tempTime = 0;
  int Price = 1;

  void Awake() override;
  void Update() override;

  virtual void ThrowOut();
  virtual void CollectByPlayer(engine::Transform* currentPlayerTrans, bool isCollectAll);
  bool CheckCanCollect(const engine::Vec3& targetPos, float distance) const;
  // The resource it credits.
  virtual GameConstant::ResType ResType() const { return GameConstant::ResType::Diamond; }

  static void Fields(engine::FieldList<CollectBase>& f);

 protected:
  template <class T>
  static void BaseFields(engine::FieldList<T>& f) {
    f.Field("curve", &T::curve).Field("collectTime", &T::collectTime).Field("Price", &T::Price);
  }

 private:
  engine::Co CoThrowOut();
  void Collect();
};

// Credits coins.
class Money : public CollectBase {
 public:
  GameConstant::ResType ResType() const override { return GameConstant::ResType::Coin; }
  static void Fields(engine::FieldList<Money>& f) { BaseFields(f); }
};

// Credits diamonds.
class Diamond : public CollectBase {
 public:
  static void Fields(engine::FieldList<Diamond>& f) { BaseFields(f); }
};

}  // namespace game
