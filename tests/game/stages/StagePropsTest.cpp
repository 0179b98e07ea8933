// The small props of a stage: the heal point paid by an advertisement, the trap that springs
// once, the exit door's lit look and the clock's flying tip.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/stages/finish/ExitDoorTrigger.h"
#include "game/stages/finish/HpRecovery.h"
#include "game/stages/finish/TrapTrigger.h"
#include "game/stages/loot/LootItems.h"
#include "tests/support/combat/MainStageRun.h"

#include <gtest/gtest.h>

using testing_support::MainStageRun;

namespace {

// Exercises four props by calling them directly and reading what they leave behind: events raised,
// analytics sent, feedback played, active flags and the objects' own survival. The heal point, the
// door and the clock need a landed main-stage run, because they are looked up or shown in its
// world. The trap needs only its prefab in a bare test world. Objects expected to vanish are
// watched through an engine::Ref taken beforehand, as a raw pointer could not show that they are
// gone.
TEST(StageProps, TheHealPointHealsOnlyForAWatchedAdvertisementAndThenIsGone) {
  MainStageRun s(6);  // the sixth stage of a chapter rests halfway
  ASSERT_TRUE(s.Land());
  game::HpRecovery* heal = s.world()->FindObjectOfType<game::HpRecovery>();
  ASSERT_NE(heal, nullptr);
  int healed = 0;
  engine::SceneObject* ear = s.world()->CreateObject("Ear");
  game::EventManager::StartListening(game::EventNames::EVENT_RESTORE_HP_FULL, game::Callback<>(ear, [&] { ++healed; }));
  s.game.backend()->SetResult("IsIncentivizedAdAvailableForTag", true);
  // Plays one advertisement from the backend's side: shown, then completed or failed, then hidden.
  // The hide callback arrives in both cases, so it must not be what grants the heal.
  auto advertisement = [&](bool watched) {
    heal->TriggerHpRecovery();
    s.game.backend()->SendCallback("callback_didShowAdWithTag", game::HpRecovery::kAdKey);
    s.game.backend()->SendCallback(watched ? "callback_didCompleteAdWithTag" : "callback_didFailToCompleteAdWithTag",
                                   game::HpRecovery::kAdKey);
    s.game.backend()->SendCallback("callback_didHideAdWithTag", game::HpRecovery::kAdKey);
    s.world().StepSeconds(0.5);
  };
  const engine::Ref<game::HpRecovery> ref(heal);
  advertisement(false);
  EXPECT_EQ(healed, 0);
  // A failed advertisement has to leave the prop alive, since the next call triggers the same
  // object again.
  ASSERT_TRUE(ref);
  advertisement(true);
  EXPECT_EQ(healed, 1);
  EXPECT_FALSE(ref);
  int sent = 0;
  // Adding the comparison counts matching events over both attempts, so the failed one must not
  // have sent any.
  for (const auto& [event, params] : s.game.AnalyticsSent()) sent += event == "HpRecovery";
  EXPECT_EQ(sent, 1);
}

TEST(StageProps, ATrapSpringsOnceForWhatItIsSetFor) {
  testing_support::TestWorld w;
  engine::SceneObject* trapGo = w->Instantiate("Prefabs/Stage/Prop/Trap");
  ASSERT_NE(trapGo, nullptr);
  auto* trap = trapGo->GetComponent<game::TrapTrigger>();
  ASSERT_TRUE(trap->TriggerByPlayer);
  ASSERT_FALSE(trap->TriggerByEnemy);
  auto walker = [&](int layer) {
    engine::SceneObject* go = w->CreateObject("Walker");
    go->SetLayer(layer);
    return go->AddComponent<engine::SphereCollider>();
  };
  // The list of played feedback may already hold entries, so only the growth is checked.
  const size_t before = game::FeedbackPlayer::Played().size();
  trap->OnTriggerEnter(*walker(game::GameConstant::LayerMask_Enemy()));
  EXPECT_FALSE(trap->IsTriggerd);
  trap->OnTriggerEnter(*walker(game::GameConstant::LayerMask_Player()));
  // Calling the handler directly bypasses the collider, which is already disabled here. The trap
  // itself therefore has to ignore a second entry, or the feedback count would grow by two.
  trap->OnTriggerEnter(*walker(game::GameConstant::LayerMask_Player()));
  EXPECT_TRUE(trap->IsTriggerd);
  EXPECT_FALSE(trapGo->GetComponent<engine::Collider>()->enabled());
  EXPECT_EQ(game::FeedbackPlayer::Played().size(), before + 1);
}

TEST(StageProps, TheExitDoorLightsOnce) {
  MainStageRun s(1);
  ASSERT_TRUE(s.Land());
  game::ExitDoorTrigger* door = s.world()->FindObjectOfType<game::ExitDoorTrigger>(true);
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->mTriggerOffGo->activeSelf());
  EXPECT_FALSE(door->mTriggerOnGo->activeSelf());
  door->TriggerOn();
  EXPECT_TRUE(door->mTriggerOnGo->activeSelf());
  EXPECT_FALSE(door->mTriggerOffGo->activeSelf());
  // Puts the unlit look back by hand. If the second TriggerOn did its work again, it would hide
  // this object, so its staying active shows the early return.
  door->mTriggerOffGo->SetActive(true);
  door->TriggerOn();  // once only
  EXPECT_TRUE(door->mTriggerOffGo->activeSelf());
}

TEST(StageProps, TheClockTipFliesIntoTheQuitButtonAndGoes) {
  MainStageRun s(1);
  ASSERT_TRUE(s.Land());
  engine::SceneObject* tip = game::LootClock::ShowTimeTip();
  ASSERT_NE(tip, nullptr);
  const engine::Ref<engine::SceneObject> ref(tip);
  auto* center = tip->transform().Find("center")->object().GetComponent<engine::RectTransform>();
  EXPECT_EQ(center->anchoredPosition(), engine::Vec2(0, 100));
  s.world().StepSeconds(0.5);
  EXPECT_NEAR(center->anchoredPosition().y, 200, 5);
  EXPECT_NEAR(center->transform().localScale().x, 1.5f, 0.05f);
  // Brings the total to 1.05 s, by which time the tip must have removed itself.
  s.world().StepSeconds(0.55);
  EXPECT_FALSE(ref);
}

}  // namespace
