// Scattered coin and diamond pickups: how a throw splits, when a pickup may be pulled, the
// pull radius, flight times and crediting, and the collect-all that credits at the start.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/TipSink.h"
#include "game/stages/pickups/CollectBase.h"
#include "game/stages/pickups/CollectControl.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vec3;
using game::CollectBase;
using game::CollectControl;
using ResType = game::GameConstant::ResType;

// Throws pickups through the control and steps the world to see when they leave its waiting list,
// fly to the controlled body and reach the balance. A test decides whether anything can be pulled
// by moving the body or changing the hero's AttachRange. A normal pull credits on arrival, whereas
// CollectAll credits at the start, so the balance is read both before and after the flight.
struct CollectControlTest : ::testing::Test {
  testing_support::SwallowStage s;
  CollectControl* control = nullptr;
  engine::Transform* body = nullptr;

  void SetUp() override {
    control = s.engineWorld().CreateObject("CollectControl")->AddComponent<CollectControl>();
    body = s.players->ControlledPlayerTrans();
    ASSERT_NE(body, nullptr);
    // The tips are shared by all tests, so they are emptied here for the counts to start at zero.
    game::TipSink::Clear();
  }
  int Balance(ResType t) { return game::GameData::Instance().GetResourceByType(t); }
  std::vector<int> Prices() {
    std::vector<int> out;
    for (const auto& r : control->mUnCollectItems) out.push_back(r->Price);
    return out;
  }
  // A pickup placed by hand `distance` ahead of the body, ready to be pulled.
  CollectBase* PickupAt(float distance, const char* prefab = CollectControl::kMoneyPrefab) {
    engine::SceneObject* o = s.engineWorld().Instantiate(prefab, body->position() + Vec3(0, 0, distance), {1, 0, 0, 0});
    auto* p = o->GetComponent<CollectBase>();
    // Takes away the wait of one second that a thrown pickup has.
    p->collectDelayTime = 0;
    return p;
  }
};

TEST_F(CollectControlTest, ThrowSplitsTheAmountIntoNearEqualPickups) {
  s.hero->AttachRange = 0;
  body->SetPosition({0, 0, -50});  // nothing gets pulled here
  // The number of pickups varies between throws, so the rules are checked over twenty of them. 7
  // may come as 7, as 4 and 3, as 3, 2 and 2, or as 2, 2, 2 and 1.
  for (int i = 0; i < 20; ++i) {
    // Only the list is emptied, so the prices read below belong to the coming throw alone.
    control->mUnCollectItems.clear();
    control->Throw(ResType::Coin, {0, 0, 0}, 7);
    std::vector<int> prices = Prices();
    ASSERT_GE(prices.size(), 1u);
    ASSERT_LE(prices.size(), 4u);
    int sum = 0;
    for (int p : prices) sum += p;
    EXPECT_EQ(sum, 7);
    // Read backwards the prices rise, which means that the larger shares come first.
    EXPECT_TRUE(std::is_sorted(prices.rbegin(), prices.rend()));
    EXPECT_LE(prices.front() - prices.back(), 1);
    if (prices.size() == 3) {
      EXPECT_EQ(prices, (std::vector<int>{3, 2, 2}));
    }
  }
  control->mUnCollectItems.clear();
  // Zero and negative amounts make no pickup. An amount of 1 cannot be split, so it makes exactly
  // one.
  control->Throw(ResType::Diamond, {0, 0, 0}, 0);
  control->Throw(ResType::Diamond, {0, 0, 0}, -3);
  EXPECT_TRUE(control->mUnCollectItems.empty());
  control->Throw(ResType::Diamond, {0, 0, 0}, 1);
  ASSERT_EQ(control->mUnCollectItems.size(), 1u);
  EXPECT_EQ(control->mUnCollectItems[0]->ResType(), ResType::Diamond);
}

TEST_F(CollectControlTest, PullRadiusIsTheSwallowRangeAtLeastFive) {
  // The radius is the larger of the range and 5: a range of 3 gives 5, a range of 7 gives 7.
  for (auto [range, radius] : {std::pair{3.0f, 5.0f}, std::pair{7.0f, 7.0f}}) {
    s.hero->AttachRange = range;
    s.Step();
    EXPECT_FLOAT_EQ(control->collectDistance, radius) << "range " << range;
  }
}

TEST_F(CollectControlTest, PickupWaitsOutItsFirstSecondThenFliesAndCreditsOnArrival) {
  // Even a range of 0 leaves the pull radius at 5, so the pickup thrown at the body is within
  // reach and only its wait holds it back.
  s.hero->AttachRange = 0;
  const int before = Balance(ResType::Coin);
  control->Throw(ResType::Coin, body->position(), 1);
  ASSERT_EQ(control->mUnCollectItems.size(), 1u);
  // A reference of its own, because the list drops the pickup when the pull begins. It turns false
  // once the object is destroyed.
  engine::Ref<CollectBase> p = control->mUnCollectItems[0];
  s.StepSeconds(0.9);
  EXPECT_FALSE(p->isCollected) << "close by, but inside its first second";
  s.StepSeconds(0.2);
  ASSERT_TRUE(p->isCollected);
  EXPECT_TRUE(control->mUnCollectItems.empty());
  EXPECT_EQ(Balance(ResType::Coin), before);
  // A flight from this close takes 1 s, so 1.1 s sees it land.
  s.StepSeconds(1.1);
  EXPECT_FALSE(p) << "destroyed once it arrived";
  EXPECT_EQ(Balance(ResType::Coin), before + 1);
  EXPECT_EQ(game::TipSink::ResTips().size(), 1u);
}

TEST_F(CollectControlTest, FlightTimeGrowsWithDistanceBeyondTen) {
  // 8 is within ten and keeps the base time of 1 s, while 30 takes 2 s.
  for (auto [distance, seconds] : {std::pair{30.0f, 2.0f}, std::pair{8.0f, 1.0f}}) {
    CollectBase* p = PickupAt(distance);
    p->CollectByPlayer(body, false);
    EXPECT_FLOAT_EQ(p->collectTime, seconds) << distance;
  }
}

TEST_F(CollectControlTest, CollectAllCreditsOnceAtTheStartAndBlocksThrows) {
  // At 50 away the pickups are outside the pull radius, so only CollectAll can bring them in.
  body->SetPosition({0, 0, -50});
  control->Throw(ResType::Diamond, {0, 0, 0}, 6);
  const size_t pickups = control->mUnCollectItems.size();
  const int before = Balance(ResType::Diamond);
  control->CollectAll();
  s.StepSeconds(0.55);
  EXPECT_TRUE(control->mUnCollectItems.empty());
  EXPECT_EQ(Balance(ResType::Diamond), before + 6) << "credited as they set off";
  EXPECT_FALSE(control->canThrow);
  // A throw made during the collecting is dropped, not kept for later: the list is still empty
  // afterwards.
  control->Throw(ResType::Coin, {0, 0, 0}, 5);
  EXPECT_TRUE(control->mUnCollectItems.empty());
  s.StepSeconds(3);
  EXPECT_EQ(Balance(ResType::Diamond), before + 6) << "not again on arrival";
  // There is one tip for each pickup, whatever its price.
  EXPECT_EQ(game::TipSink::ResTips().size(), pickups);
  EXPECT_TRUE(control->canThrow);
}

TEST_F(CollectControlTest, WithoutAControlledBodyPickupsWait) {
  // Thrown before the body is taken away, at its very position. After 1.5 s the wait of one second
  // is over, so the missing body is all that keeps them lying there.
  control->Throw(ResType::Coin, body->position(), 3);
  s.players->SetControlledPlayerTrans(nullptr);
  s.StepSeconds(1.5);
  EXPECT_FALSE(control->mUnCollectItems.empty());
  for (const auto& r : control->mUnCollectItems) EXPECT_FALSE(r->isCollected);
}

}  // namespace
