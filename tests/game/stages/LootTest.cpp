// Loot in a built stage: how pieces split, fly and arc, and what each kind does when taken.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/stages/loot/LootControl.h"
#include "game/stages/loot/LootItems.h"
#include "game/stages/loot/LootRes.h"
#include "tests/support/combat/MainStageRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using game::LootControl;
using game::LootObject;
using game::LootRes;
using testing_support::MainStageRun;

namespace {

// Drives loot in a built stage's world and checks how a thrown amount is split, how long a pull
// lasts, and what taking a piece credits or sets off. Lay places a prefab and by default steps one
// frame, so that the piece is registered before a test pulls or takes it, while Prices reads back
// the values lying in the world. Each test builds its own MainStageRun, and those that need the
// hero's body call Land first. Balances are compared with a value read beforehand, so the tests do
// not depend on what the save starts with.
std::vector<int> Prices(engine::World& w) {
  std::vector<int> out;
  for (LootRes* r : w.FindObjectsOfType<LootRes>()) out.push_back(r->Price);
  // Sorting through reverse iterators puts the largest first, so the order in which the world
  // finds the pieces does not matter to the comparisons.
  std::sort(out.rbegin(), out.rend());
  return out;
}

// A piece of `path` lying at `pos`, registered (one frame stepped).
template <class T>
T* Lay(MainStageRun& s, std::string_view path, const engine::Vec3& pos, bool step = true) {
  engine::SceneObject* go = s.world()->Instantiate(path, pos, engine::Quat(1, 0, 0, 0));
  T* piece = go ? go->GetComponent<T>() : nullptr;
  // Passing false leaves the piece without its first frame, for a test that has to call ThrowOut
  // before anything else can act on it.
  if (step) s.world().Step();
  return piece;
}

TEST(Loot, ThrowsSplitIntoNearEqualPieces) {
  // The farm's throw splits into ten (the others into a random one to four, the same rule).
  MainStageRun s;
  LootControl* loot = LootControl::Instance();
  ASSERT_NE(loot, nullptr);
  loot->ThrowResMerge(LootObject::Coin, {0, 0, 6}, 3, false);
  EXPECT_EQ(Prices(s.world().world()), (std::vector<int>{1, 1, 1}));
  // The coins are cleared and a frame stepped before the next throw, because Prices counts pieces
  // of every kind and would mix them with the diamonds.
  for (LootRes* r : s.world()->FindObjectsOfType<LootRes>()) s.world()->Destroy(&r->object());
  s.world().Step();
  // 25 over ten pieces is 2 each with 5 left over, so five pieces carry 3 and five carry 2 (15 +
  // 10 = 25). The 3 coins above make three pieces of 1, not ten, since no piece may be worth
  // nothing.
  loot->ThrowResMerge(LootObject::Diamond, {0, 0, 6}, 25, false);
  EXPECT_EQ(Prices(s.world().world()), (std::vector<int>{3, 3, 3, 3, 3, 2, 2, 2, 2, 2}));
  // Nothing below one, and no template for other kinds.
  const size_t before = s.world()->FindObjectsOfType<LootRes>().size();
  loot->ThrowRes(LootObject::Coin, {0, 0, 6}, 0);
  loot->ThrowRes(LootObject::Heart, {0, 0, 6}, 5);
  EXPECT_EQ(s.world()->FindObjectsOfType<LootRes>().size(), before);
}

TEST(Loot, PulledPiecesFlyLongerFromFarAndNotWhileThrown) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  engine::Transform* body = s.players()->ControlledPlayerTrans();
  const engine::Vec3 at = body->position();
  LootRes* far = Lay<LootRes>(s, LootControl::kCoin, at + engine::Vec3(0, 0, 40));
  LootRes* near = Lay<LootRes>(s, LootControl::kCoin, at + engine::Vec3(0, 0, 8));
  ASSERT_TRUE(far && near);
  far->CollectByRadius(body);
  near->CollectByRadius(body);
  // Both windows are 0.2 s wide, and their lower ends fit 16 units a second: 40 / 16 = 2.5 and 8 /
  // 16 = 0.5.
  EXPECT_GE(far->collectTime, 2.5f);
  EXPECT_LE(far->collectTime, 2.7f);
  EXPECT_GE(near->collectTime, 0.5f);
  EXPECT_LE(near->collectTime, 0.7f);

  // A piece in its arc is neither pulled nor taken by touch.
  LootRes* thrown = Lay<LootRes>(s, LootControl::kDiamond, at, false);
  // The flight lasts 1.5 s. One frame and then 1.2 s leave the piece in the air for the checks
  // below, and the further 0.4 s takes it past landing.
  thrown->ThrowOut(1.5f, 3, 0);
  s.world().Step();
  // The piece was laid at the hero's own position and the range is 999, so distance cannot be the
  // reason for the refusal; only the throw can.
  EXPECT_FALSE(thrown->CheckCanCollect(at, 999));
  const int diamonds = game::GameData::Instance().GetResourceByType(game::ResType::Diamond);
  // The touch is delivered by hand with the hero's collider, so the check does not rely on the arc
  // happening to overlap the body.
  thrown->OnTriggerEnter(*body->object().GetComponent<engine::Collider>());
  s.world().StepSeconds(1.2);  // mid-arc, right over the hero
  EXPECT_TRUE(thrown->isThrowing);
  EXPECT_FALSE(thrown->isTriggered);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Diamond), diamonds);
  // Landed, the next pass pulls it.
  s.world().StepSeconds(0.4);
  EXPECT_FALSE(thrown->isThrowing);
  EXPECT_TRUE(thrown->isCollecting);
}

TEST(Loot, ARangeBelowOneStillPullsWithinOne) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  LootControl* loot = LootControl::Instance();
  loot->mCollectRange = 0.2f;
  engine::Transform* body = s.players()->ControlledPlayerTrans();
  // 0.9 away lies outside the set range of 0.2 but inside the floor of 1, so the coin is pulled
  // only if the floor is applied.
  LootRes* coin = Lay<LootRes>(s, LootControl::kCoin, body->position() + engine::Vec3(0.9f, 0, 0));
  loot->CollectPass();
  EXPECT_TRUE(coin->isCollecting);
  EXPECT_FLOAT_EQ(loot->collectDistance, 1);
}

TEST(Loot, EveryCoinTakenCreditsAndReportsItsRemovalOnce) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  engine::Transform* body = s.players()->ControlledPlayerTrans();
  const int coins = game::GameData::Instance().GetResourceByType(game::ResType::Coin);
  std::vector<LootRes*> five;
  for (int i = 0; i < 5; ++i) five.push_back(Lay<LootRes>(s, LootControl::kCoin, body->position() + engine::Vec3(i, 0, 30)));
  int removed = 0;
  for (LootRes* r : five) r->ED_OnLootRemove = [&](LootRes*) { ++removed; };
  for (LootRes* r : five) r->LootItem();
  five.front()->LootItem();  // taken twice in one frame: once
  // LootItem ran six times on five coins worth one each. The repeated call must neither credit nor
  // report, so both totals grow by 5, not 6.
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Coin), coins + 5);
  EXPECT_EQ(removed, 5);
}

TEST(Loot, ItemsDoWhatTheirKindSays) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  engine::Transform* body = s.players()->ControlledPlayerTrans();
  const engine::Vec3 at = body->position() + engine::Vec3(0, 0, 30);

  // The heart heals a fifth.
  float healed = 0;
  auto onHeal = game::Callback<float>(s.manager(), [&](float share) { healed = share; });
  game::EventManager::StartListening<float>(game::EventNames::EVENT_RESTORE_HP, onHeal);
  Lay<game::LootHeart>(s, "Prefabs/AllItem/LootItem/LootHeart", at)->LootItem();
  EXPECT_FLOAT_EQ(healed, 0.2f);
  // The callback holds a reference to the local healed, so it is taken off the bus as soon as its
  // check is done.
  game::EventManager::StopListening<float>(game::EventNames::EVENT_RESTORE_HP, onHeal);

  // A clock taken on foot is spent for nothing.
  game::PlayerBase* hero = s.hero();
  const float left = hero->LeftAttachDuration;
  auto* clock = Lay<game::LootClock>(s, "Prefabs/AllItem/LootItem/LootClock", at);
  clock->LootItem();
  EXPECT_FLOAT_EQ(hero->LeftAttachDuration, left);
  s.world().Step();
  EXPECT_TRUE(s.world()->FindObjectsOfType<game::LootClock>().empty());

  // The magnet pulls the resources lying in the current part only.
  game::LevelPart* part = s.Part("Battle_S_1");
  // Activating the part makes it the current one, which is what the magnet goes by.
  part->ActiveLevelPart();
  s.world().StepSeconds(0.1);
  // This coin is created as a child of the part, while Lay gives its pieces no parent.
  engine::SceneObject* inPart = s.world()->Instantiate(LootControl::kCoin, part->transform().position() + engine::Vec3(0, 0, 20),
                                                        engine::Quat(1, 0, 0, 0), &part->transform());
  LootRes* outside = Lay<LootRes>(s, LootControl::kCoin, at);
  Lay<game::LootMagnet>(s, "Prefabs/AllItem/LootItem/LootMagnet", at)->LootItem();
  EXPECT_TRUE(inPart->GetComponent<LootRes>()->isCollecting);
  EXPECT_FALSE(outside->isCollecting);
}

}  // namespace
