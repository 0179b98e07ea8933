// The end of a main stage: reward amounts and their pace, the chest, the exit door and the
// victory panel's booking.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/StageTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/finish/ChestTrigger.h"
#include "game/stages/finish/DoorTrigger.h"
#include "game/stages/finish/MainStageFinishLogic.h"
#include "game/stages/finish/RewardPacer.h"
#include "game/stages/finish/RewardThrow.h"
#include "game/stages/loot/LootRes.h"
#include "game/stages/panels/SuccessPanel.h"
#include "tests/support/combat/MainStageRun.h"

#include <gtest/gtest.h>

using game::GameState;
using testing_support::MainStageRun;

namespace {

// Covers how a main stage ends: what a reward is worth, how its pieces are spread over frames, and
// how chest, door and victory panel lead out of the stage. Thrown adds up the prices of one kind
// of loot in the world, so amounts can be checked however they were split. Press sends the panel
// the same message its button would, so that two presses can fall into one frame. Waits on the
// panel are stepped with the game paused, since its payout runs on real time.
constexpr const char* kPanel = "Common/UIRoot/CanvasUI/SuccessPanel";

int Thrown(engine::World& w, game::LootObject kind) {
  int sum = 0;
  for (game::LootRes* r : w.FindObjectsOfType<game::LootRes>())
    if (r->lootObject == kind) sum += r->Price;
  return sum;
}

// The button's press as the panel hears it (a second press in the frame of the first still
// reaches it before the buttons hide).
void Press(MainStageRun& s, const std::string& button) {
  auto* panel = s.world()->FindObjectOfType<game::SuccessPanel>();
  // A failed assertion here leaves only this helper; the calling test goes on.
  ASSERT_NE(panel, nullptr);
  // Any name other than "Next" counts as the claim button.
  panel->object().SendMessage(button == "Next" ? "OnNextClick" : "OnClaimClick");
}

TEST(StageFinish, RewardRowsGrowWithTheChapter) {
  struct Case {
    int baseCount;
    float addRatio;
    int chapter, amount;
  };
  // The amounts fit the base count times 1 + ratio x (chapter - 1): 100 x (1 + 0.5 x 2) = 200, and
  // chapter 1 gives the plain base of 20. In the last case 5 x 1.3 = 6.5 comes out as 6.
  const Case cases[] = {{100, 0.5f, 3, 200}, {100, 0, 7, 100}, {20, 0.5f, 1, 20}, {5, 0.3f, 2, 6}};
  for (const Case& c : cases) {
    game::GameConfig::LootRes row;
    row.baseCount = c.baseCount;
    row.addRatio = c.addRatio;
    EXPECT_EQ(row.DropCount(c.chapter), c.amount) << c.baseCount << " " << c.addRatio << " " << c.chapter;
  }
}

TEST(StageFinish, PacedThrowsLeaveOverTheirTimeAtTheFirstFramesRate) {
  struct Case {
    game::LootObject kind;
    int amount;
    float seconds;
    int perFrame, frames;
  };
  // 200 over 0.5 s at 60 frames a second is 6.67 a frame, rounded to 7; 28 frames throw 196 and
  // the 29th the last 4. For 5 coins over 3.5 s the share rounds to 0, but at least one is thrown,
  // so they are out after 5 frames, well before their time.
  const Case cases[] = {{game::LootObject::Diamond, 200, 0.5f, 7, 29}, {game::LootObject::Coin, 5, 3.5f, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(game::RewardThrow::BatchSize(c.amount, c.seconds, 1.f / 60), c.perFrame);
    MainStageRun s;
    s.world().Step();
    game::MainStageFinishLogic* logic = s.world()->FindObjectOfType<game::MainStageFinishLogic>(true);
    ASSERT_NE(logic, nullptr);
    game::RewardPacer::Start(*s.manager(), logic->transform(), c.kind, c.amount, c.seconds, false);
    EXPECT_EQ(Thrown(s.world().world(), c.kind), c.perFrame);  // the first batch in the same frame
    int frames = 1;
    // The limit of 100 frames ends the loop if the pacer stalls; the frame count below then fails
    // instead of the test hanging.
    while (Thrown(s.world().world(), c.kind) < c.amount && frames < 100) {
      s.world().Step();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(Thrown(s.world().world(), c.kind), c.amount);
  }
  // Halves go to even.
  EXPECT_EQ(game::RewardThrow::BatchSize(6, 1, 0.25f), 2);   // 1.5
  EXPECT_EQ(game::RewardThrow::BatchSize(10, 1, 0.25f), 2);  // 2.5
}

TEST(StageFinish, AChestOpensOnceAndOnlyWithTheKey) {
  MainStageRun s;  // stage 1 ends in the first chest
  ASSERT_TRUE(s.Land());
  game::MainStageFinishLogic* logic = s.world()->FindObjectOfType<game::MainStageFinishLogic>(true);
  logic->GameFinish();
  ASSERT_TRUE(logic->chest1Go->activeInHierarchy());
  EXPECT_FALSE(logic->chest2Go->activeSelf());
  auto* chest = logic->chest1Go->GetComponent<game::ChestTrigger>();
  game::PlayerContainer* pc = s.players();

  chest->Triggered();  // no key: nothing
  EXPECT_FALSE(chest->isTriggered);
  pc->HaveKey = true;
  chest->Triggered();
  EXPECT_TRUE(chest->isTriggered);
  EXPECT_FALSE(pc->HaveKey);
  s.world().StepSeconds(1.5);
  // The expected amount is read from the chest's own row at chapter 1, so the check follows the
  // table. The 1.5 s before it give the paced throw time to finish.
  EXPECT_EQ(Thrown(s.world().world(), game::LootObject::Coin), game::RewardThrow::Find("chest1")->resList[0].DropCount(1));
  EXPECT_TRUE(logic->doorTriggerGo->activeSelf());
  EXPECT_TRUE(logic->portalGo->activeSelf());

  pc->HaveKey = true;  // a new key opens nothing more
  chest->Triggered();
  // An opened chest leaves the key alone, so a key picked up later is not lost to it.
  EXPECT_TRUE(pc->HaveKey);
}

TEST(StageFinish, TheDoorWinsARunningStageButNeverALostOne) {
  for (GameState before : {GameState::Playing, GameState::Fail}) {
    MainStageRun s;
    ASSERT_TRUE(s.Land());
    game::GameManager::Instance()->ChangeGameState(before);
    game::DoorTrigger* door = s.world()->FindObjectOfType<game::DoorTrigger>(true);
    // The trigger is called directly, so the outcome depends on the game state alone and not on a
    // body reaching the door.
    door->Triggered();
    EXPECT_EQ(game::GameManager::mGameState(), before == GameState::Fail ? GameState::Fail : GameState::Success);
  }
}

TEST(SuccessPanel, BooksOncePerShowingAndPaysAfterRealTimeEvenPaused) {
  struct Case {
    std::vector<std::string> presses;  // in one frame
    int levelAfter;
  };
  // Whatever the pair of buttons, the win is booked once: stage 1 leads to level 2, where a
  // booking for each press would give 3.
  const Case cases[] = {{{"Next", "Next"}, 2}, {{"Claim", "Next"}, 2}, {{"Next", "Claim"}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.presses.front() + "+" + c.presses.back());
    MainStageRun s;
    ASSERT_TRUE(s.Land());
    // The row is taken before the win, so that the payout is checked against the stage just played
    // and not the next one.
    const game::StageTemplate* row = s.manager()->CurrentStageConfig;
    game::GameData& data = game::GameData::Instance();
    const int coins = data.GetResourceByType(game::ResType::Coin);
    const int diamonds = data.GetResourceByType(game::ResType::Diamond);
    game::GameManager::Instance()->ChangeGameState(GameState::Success);
    s.world().Step();
    ASSERT_NE(s.world()->Find(kPanel), nullptr);
    for (const std::string& b : c.presses) Press(s, b);
    game::QuindleUtils::TimeScale(0);
    s.world().StepSeconds(2.4);
    // Nothing is credited yet after 2.4 s of real time; the payout falls within the next 0.2 s,
    // together with the change to Prepare.
    EXPECT_EQ(data.GetResourceByType(game::ResType::Coin), coins);
    s.world().StepSeconds(0.2);
    // The row's coins arrive exactly once, even after two presses in the same frame.
    EXPECT_EQ(data.GetResourceByType(game::ResType::Coin), coins + row->coin);
    EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond), diamonds + row->diamond);
    EXPECT_EQ(s.game.store().GetInt(game::MainStageManager::kStageLevelKey), c.levelAfter);
    EXPECT_EQ(game::GameManager::mGameState(), GameState::Prepare);
    game::QuindleUtils::ResetTimeScale();
  }
}

}  // namespace
