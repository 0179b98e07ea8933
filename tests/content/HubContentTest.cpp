// The shipped hub: "Mainbase" loads clean, every floor ring calls an object that is there
// when the hub starts, each building has its unlock row and finds the building popup, and
// the hub runs its first seconds (the hero's return, the overview, the home ring) without an
// error, so no ring calls a message nobody answers.
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Renderer.h"
#include "engine/physics/Collider.h"
#include "game/base/BaseTrigger.h"
#include "game/base/BaseTriggerNew.h"
#include "game/base/MainBaseBuilding.h"
#include "game/base/TriggerUI.h"
#include "game/data/tables/GameUnlockTemplate.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void CheckCalls(const std::string& ring, const std::vector<engine::UiCall>& calls) {
  for (const engine::UiCall& c : calls) {
    SCOPED_TRACE(ring + " -> " + c.message);
    EXPECT_FALSE(c.message.empty());
    engine::SceneObject* target = c.target.Get();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->activeInHierarchy()) << target->name() << " would answer nothing";
  }
}

TEST(HubContent, TheHubLoadsCleanAndEveryRingAndBuildingIsWired) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  run->LoadScene("Mainbase");
  run->Step();
  engine::World& w = run->world();
  EXPECT_TRUE(w.resources().errors().empty()) << w.resources().errors().front();

  const auto rings = w.FindObjectsOfType<game::BaseTrigger>(true);
  EXPECT_GE(rings.size(), 10u);
  for (game::BaseTrigger* r : rings) {
    EXPECT_FALSE(r->Triggered.empty()) << r->object().name();
    CheckCalls(r->transform().parent() ? r->transform().parent()->object().name() + "/" + r->object().name() : r->object().name(),
               r->Triggered);
    CheckCalls(r->object().name(), r->TriggerOff);
  }
  for (game::BaseTriggerNew* r : w.FindObjectsOfType<game::BaseTriggerNew>(true)) {
    CheckCalls(r->object().name(), r->Triggered);
    CheckCalls(r->object().name(), r->TriggerOff);
  }

  const auto buildings = w.FindObjectsOfType<game::MainBaseBuilding>(true);
  EXPECT_EQ(buildings.size(), 7u);
  for (game::MainBaseBuilding* b : buildings) {
    SCOPED_TRACE(b->object().name());
    EXPECT_NE(game::GameUnlockTemplate::Tem(b->gameType), nullptr);
  }
  engine::SceneObject* popup = w.Find("MainBase/MainBaseUI/TriggerCanvas/TriggerUI");
  ASSERT_NE(popup, nullptr);
  EXPECT_NE(popup->GetComponent<game::TriggerUI>(), nullptr);

  run->StepSeconds(12);
  EXPECT_EQ(run->log().Errors(), 0) << (run->log().lines().empty() ? "" : run->log().lines().back().text);
}

}  // namespace
