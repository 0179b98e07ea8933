// What the hub shows of the player's progress when it starts: the chapter bar and the map
// board, the farm gate's invitation and the shop's sign.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/HostageBase.h"
#include "game/base/Mapboard.h"
#include "game/base/MainStageProgress.h"
#include "game/base/MergeModeTrigger.h"
#include "game/base/ShopChecker.h"
#include "game/data/config/GameConfig.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/stages/MainStageManager.h"
#include "tests/support/combat/ActorFixture.h"

#include <string>
#include <vector>

namespace actor_test {
namespace {

using engine::SceneObject;

// Starts the hub's display components on small hand-built object trees and checks which child
// objects are on afterwards. The tests first write the progress into the prefs or the save data,
// then build the component on an inactive object and fill in its fields. Only then do they
// activate it and step the world, because its start reads both the progress and the fields. The
// two table-driven tests keep one world and one save for all their rows, so each row sets its own
// state again and destroys its object at the end.
class HubBoardsTest : public ActorFixture {
 protected:
  SceneObject* Child(SceneObject* parent, const std::string& name, bool withImage = false) {
    SceneObject* go = world().CreateObject(name, &parent->transform());
    // Red and green differ in this colour on purpose: a later check for equal red and green then
    // tells an icon turned grey from one left alone.
    if (withImage) go->AddComponent<engine::Image>()->color = engine::Color(1, 0.5f, 0);
    return go;
  }
  // A bar of `count` items at stage `level`, started.
  game::MainStageProgress* Bar(int count, int level) {
    // Stored before the bar exists, because the bar takes its stage from this key when it starts.
    engine::Prefs::SetInt(game::MainStageManager::kStageLevelKey, level);
    SceneObject* go = world().CreateObjectInactive("StageProgress");
    go->AddComponent<engine::RectTransform>();
    auto* bar = go->AddComponent<game::MainStageProgress>();
    for (const char* r : {"Bg", "Main"}) {
      SceneObject* rect = Child(go, r);
      // The width of 50 is far from what the tests expect, so a bar that was never resized is
      // noticed; the height of 40 has to survive.
      rect->AddComponent<engine::RectTransform>()->sizeDelta = {50, 40};
      (r[0] == 'B' ? bar->bgRectTrans : bar->mainRectTrans) = rect->GetComponent<engine::RectTransform>();
    }
    bar->stageText = Child(go, "Text")->AddComponent<engine::Text>();
    for (int i = 0; i < count; ++i) {
      SceneObject* item = Child(go, "Item" + std::to_string(i));
      for (const char* c : {"bar_not", "bar_in", "bar_finish", "right_finish"}) Child(item, c);
      // Only the reward icons get an Image, since their colour is read later. The state marks are
      // just switched on and off.
      for (const char* c : {"build", "chest1", "chest2", "boss"}) Child(item, c, true);
      bar->progressList.push_back(item);
    }
    go->SetActive(true);
    Step();
    return bar;
  }
  // Gives one digit per name, in the order of the names: '1' for a child that is itself on,
  // whatever its parents are. With the bar's four marks, "0100" means only the second is on. Each
  // name has to exist under the item, as the result of the lookup is used unchecked.
  static std::string Marks(SceneObject* item, std::initializer_list<const char*> names) {
    std::string s;
    for (const char* n : names) s += item->FindChild(n)->activeSelf() ? '1' : '0';
    return s;
  }
};

TEST_F(HubBoardsTest, TheChapterBarMarksEachStageAndShowsItsRewardIcon) {
  game::MainStageProgress* bar = Bar(12, 13);  // chapter 2: stages 11..20, at the third
  // Ten stages make 1000, so each stage takes 100 of width, however many items the bar holds.
  EXPECT_EQ(bar->mainRectTrans->sizeDelta, engine::Vec2(1000, 40)) << "ten stages wide, height kept";
  EXPECT_EQ(bar->bgRectTrans->sizeDelta.x, 1000);
  EXPECT_EQ(bar->stageText->text, game::MainStageManager::Instance()->GetChapterName());
  EXPECT_FALSE(bar->stageText->text.empty());
  const char* const states[] = {"bar_not", "bar_in", "bar_finish", "right_finish"};
  // The rows sample both sides of the current stage. Stage 13 in a chapter that begins at 11 is
  // index 13 - 11 = 2, so 0 and 1 are finished, 2 is in progress, 4 and 9 are still ahead.
  struct Item {
    int index;
    const char* marks;  // not, in, finish, right
    const char* icon;
    bool grey;
  } items[] = {
      {0, "0011", "chest1", false}, {1, "0011", "chest2", false}, {2, "0100", "chest1", false},
      {4, "1000", "build", true},   {9, "1000", "boss", true},
  };
  for (const Item& it : items) {
    SCOPED_TRACE(it.index);
    SceneObject* item = bar->progressList[static_cast<size_t>(it.index)].Get();
    ASSERT_TRUE(item->activeSelf());
    EXPECT_EQ(Marks(item, {states[0], states[1], states[2], states[3]}), it.marks);
    for (const char* icon : {"build", "chest1", "chest2", "boss"}) {
      EXPECT_EQ(item->FindChild(icon)->activeSelf(), std::string(icon) == it.icon) << icon;
      const engine::Color c = item->FindChild(icon)->GetComponent<engine::Image>()->color;
      // The same expectation holds for all four icons of an item, including the hidden ones: the
      // whole set turns grey for a stage ahead and keeps its colour otherwise.
      EXPECT_EQ(c.r == c.g, it.grey) << icon;
    }
  }
  // Stages 11 to 20 use indexes 0 to 9, so the last two of the twelve items have no stage and must
  // be off.
  EXPECT_FALSE(bar->progressList[10]->activeSelf());
  EXPECT_FALSE(bar->progressList[11]->activeSelf());
}

TEST_F(HubBoardsTest, AChapterLongerThanTheBarShowsWhatFitsAndSaysSoOnce) {
  // The memory of messages already told outlives a single test. Without clearing it, an earlier
  // telling could keep the line from appearing here.
  engine::Log::ClearOnce();
  game::MainStageProgress* bar = Bar(8, 1);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(bar->progressList[static_cast<size_t>(i)]->activeSelf());
  // The width follows the chapter's ten stages and not the eight items, which would give 800.
  EXPECT_EQ(bar->mainRectTrans->sizeDelta.x, 1000);
  auto told = [this] {
    int n = 0;
    // The comparison adds 1 for a line that contains the text and 0 for any other.
    for (const auto& line : tw->log().lines()) n += line.text.find("only 8 items") != std::string::npos;
    return n;
  };
  EXPECT_EQ(told(), 1);
  // The refresh meets the same shortage again, but the count must stay at one.
  bar->Refresh();
  EXPECT_EQ(told(), 1);
}

TEST_F(HubBoardsTest, TheMapBoardNamesTheChapterAndMarksItsStages) {
  // Stage 20 is the edge of chapter 2: it must still count as that chapter's tenth stage, index 9,
  // and not as the start of the next one.
  engine::Prefs::SetInt(game::MainStageManager::kStageLevelKey, 20);
  SceneObject* go = world().CreateObjectInactive("Mapboard");
  auto* board = go->AddComponent<game::Mapboard>();
  board->chapterName = Child(go, "Name")->AddComponent<engine::Text>();
  board->chapterImage = Child(go, "Image")->AddComponent<engine::Image>();
  // One mark more than a chapter has stages, to see the spare one hidden.
  for (int i = 0; i < 11; ++i) {
    SceneObject* item = Child(go, "Mark" + std::to_string(i));
    for (const char* c : {"not", "in", "finish"}) Child(item, c);
    board->progressList.push_back(item);
  }
  go->SetActive(true);
  Step();
  game::MainStageManager* m = game::MainStageManager::Instance();
  EXPECT_EQ(board->chapterName->text, m->GetChapterName());
  EXPECT_EQ(board->chapterImage->sprite, m->GetChapterImagePath());
  EXPECT_EQ(Marks(board->progressList[0].Get(), {"not", "in", "finish"}), "001");
  EXPECT_EQ(Marks(board->progressList[8].Get(), {"not", "in", "finish"}), "001");
  EXPECT_EQ(Marks(board->progressList[9].Get(), {"not", "in", "finish"}), "010") << "stage 20, the chapter's last";
  EXPECT_FALSE(board->progressList[10]->activeSelf());
}

TEST_F(HubBoardsTest, TheFarmGateInvitesWhenThereIsSomethingToDoOnTheFarm) {
  MakeHero({0, 0, 0});
  Step();
  // Taken from the config so that the rows stay one below and exactly at the price when it
  // changes.
  const int price = game::GameConfig::Instance().mergeAddSlimePrice;
  // At most one reason to visit the farm is set per row, so a lit gate can be traced to that
  // reason. The farm rows differ only in whether a level occurs twice: [2,4,2] has a pair, [1,2,3]
  // has none.
  struct Case {
    const char* what;
    int diamonds;
    bool follower;
    std::vector<int> pocket;
    const char* farm;
    bool play;
  } cases[] = {
      {"nothing", 0, false, {}, "", false},
      {"one diamond short", price - 1, false, {}, "", false},
      {"diamonds for a slime", price, false, {}, "", true},
      {"a rescued slime following", 0, true, {}, "", true},
      {"a slime in the pocket", 0, false, {3}, "", true},
      {"two farm slimes of a level", 0, false, {}, R"({"slimeLevelList":[2,4,2]})", true},
      {"farm slimes all different", 0, false, {}, R"({"slimeLevelList":[1,2,3]})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game::GameData& data = game::GameData::Instance();
    // The save data is shared by all rows, so diamonds, pocket and farm are each written again; a
    // value left from the row before would light the gate for the wrong reason.
    data.SetResourceByType(game::ResType::Diamond, c.diamonds);
    data.GetMergeInPocketData().slimeLevelList = c.pocket;
    engine::Prefs::SetString(game::PrefsKeys::MergeGameData, c.farm);
    game::HostageBase* slime = c.follower ? game::HostageBase::LoadFollowHostage(game::HostageType::normal, {1, 0, 0}) : nullptr;
    SceneObject* go = world().CreateObjectInactive("FarmGate");
    auto* gate = go->AddComponent<game::MergeModeTrigger>();
    gate->waitGo = Child(go, "Wait");
    gate->playGo = Child(go, "Play");
    go->SetActive(true);
    Step(2);
    EXPECT_EQ(gate->playGo->activeSelf(), c.play);
    // Exactly one of the two objects is on, so the waiting look is the opposite of the invitation.
    EXPECT_EQ(gate->waitGo->activeSelf(), !c.play);
    world().Destroy(go);
    if (slime) {
      // Taken out of the followers before it is destroyed, so the next row starts with nobody
      // following.
      container->RemoveFollower(slime);
      world().Destroy(&slime->object());
    }
    Step();
  }
}

TEST_F(HubBoardsTest, TheShopSignLightsWhenTheCardsBuyARoleNotYetOwned) {
  // The cheapest special role costs 30 cards, the next 50.
  game::GameData& data = game::GameData::Instance();
  game::RoleTypeSO& roles = game::RoleTypeSO::Instance();
  // With the 30-card role bought, the next price counts: 49 cards leave the sign dark and 50 light
  // it, although 49 would have been enough before.
  struct Case {
    int cards;
    bool boughtCheapest;
    bool lit;
  } cases[] = {{0, false, false}, {29, false, false}, {30, false, true}, {49, true, false}, {50, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    data.SetResourceByType(game::ResType::Card, c.cards);
    // Nothing in the loop takes the unlock back, so the rows without it have to come before the
    // rows with it.
    if (c.boughtCheapest) roles.UnlockRoleType(game::RoleType::Eggplant);
    SceneObject* go = world().CreateObjectInactive("Sign");
    auto* sign = go->AddComponent<game::ShopChecker>();
    sign->enableGo = Child(go, "On");
    sign->disableGo = Child(go, "Off");
    go->SetActive(true);
    Step();
    EXPECT_EQ(sign->enableGo->activeSelf(), c.lit);
    EXPECT_EQ(sign->disableGo->activeSelf(), !c.lit);
    world().Destroy(go);
  }
}

}  // namespace
}  // namespace actor_test
