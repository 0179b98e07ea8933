// The depot's chains in the generated defence: boxes leave the depot for the hero (and the
// robot) one at a time, never more than the receiver has room for, from the depot points in
// turn, and every box in flight lands and counts even after its chain stopped.
#include "engine/core/PrefabPool.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Haptics.h"
#include "game/ui/hud/world/HudUIAmmo.h"
#include "tests/game/base/defence/AmmoWorld.h"

#include <gtest/gtest.h>

namespace defence_test {
namespace {

// Steps the generated defence and follows ammo boxes from the depot to their receivers, comparing
// rounds carried, boxes in flight and boxes present in the world. These tests open the defence and
// make it ready before they use the depot or launch a box. Rounds carried plus boxes in flight is
// the sum that must stay within the maximum, because a box counts only once it lands. Later tests
// launch single boxes to look at the landing and at the reuse through the pool. The last test
// leaves the defence out and drives a trigger zone in a world of its own.
class AmmoLogistics : public AmmoTest {};

TEST_F(AmmoLogistics, AFullHandLetsNoBoxLeaveUntilRoundsAreHandedOn) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  ASSERT_NE(depot, nullptr);
  EXPECT_EQ(defence->i_NowAmmo, 0);  // never stored
  defence->i_MaxAmmo = 50;
  // 50 - 48 leaves room for two boxes, few enough for a third to be noticed at once.
  defence->i_NowAmmo = 48;
  IntoDepot();
  int most = 0;
  ASSERT_TRUE(run->StepUntil([&] {
    // Sits inside the condition so that the limit is checked again and again during the filling,
    // not just at its end.
    EXPECT_LE(defence->i_NowAmmo + defence->i_flyCount, defence->i_MaxAmmo);
    most = std::max(most, defence->i_flyCount);
    return defence->i_NowAmmo == 50;
  }, 60 * 5));
  // Both boxes were in the air together, so the limit must have counted the flying ones. Looking
  // at the 48 rounds alone would have let more go.
  EXPECT_EQ(most, 2);
  EXPECT_EQ(defence->i_flyCount, 0);
  // The hero is still in the depot during this second, and the full hand alone must keep the boxes
  // back.
  run->StepSeconds(1);
  EXPECT_TRUE(Flying().empty());
  EXPECT_EQ(defence->i_NowAmmo, 50);

  // Two rounds handed on: two boxes more, no third.
  defence->ExpendAmmoCount();
  defence->ExpendAmmoCount();
  // The hero never left the depot, so the chain must pick up again by itself when 50 falls to 48.
  run->StepSeconds(2);
  EXPECT_EQ(defence->i_NowAmmo, 50);
  EXPECT_EQ(defence->i_flyCount, 0);
  ASSERT_NE(defence->hudUIAmmo.Get(), nullptr);
  EXPECT_EQ(defence->hudUIAmmo->mAmmoNumberText->text, "50/50");
}

TEST_F(AmmoLogistics, BoxesInFlightLandAndCountAfterTheHeroLeaves) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  IntoDepot();
  // Waits for several boxes in the air at once, so that leaving the depot has something to
  // interrupt.
  ASSERT_TRUE(run->StepUntil([&] { return defence->i_flyCount == 3; }, 60 * 3));
  const int carried = defence->i_NowAmmo;
  OutOfDepot();
  run->Step(2);
  EXPECT_FALSE(defence->c_addAmomo.IsRunning());
  // Counted after the chain has stopped, since another box may still leave during the two steps it
  // takes to notice the exit.
  const int flying = defence->i_flyCount;
  EXPECT_GE(flying, 3);
  ASSERT_TRUE(run->StepUntil([&] { return defence->i_flyCount == 0; }, 60 * 5));
  EXPECT_EQ(defence->i_NowAmmo, carried + flying);
  // Two more seconds show that no box arrives late or is counted twice.
  run->StepSeconds(2);
  EXPECT_EQ(defence->i_NowAmmo, carried + flying);
  EXPECT_TRUE(Flying().empty());
}

TEST_F(AmmoLogistics, BothChainsTakeTheDepotPointsInTurn) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  ASSERT_NE(robot, nullptr);
  const std::vector<engine::Vec3> points = DepotPoints();
  ASSERT_EQ(points.size(), 2u);
  // Collects the places where new boxes appear, in the order in which they leave, whichever chain
  // sent them.
  std::vector<engine::Vec3> starts;
  defence->OnTriggeredArmorzone();
  // The hero's chain gets a head start of six steps before the robot's joins, so the turn is
  // already under way at that point.
  for (int i = 0; i < 6; ++i) StepNoting(starts);
  defence->OnTriggeredArmorzoneBOT();
  for (int i = 0; i < 60; ++i) StepNoting(starts);
  ASSERT_GE(starts.size(), 8u);
  for (size_t i = 0; i < starts.size(); ++i) {
    // Box i has to start nearest to point i % 2, giving 0, 1, 0, 1 over both chains together. If
    // each chain kept its own turn, the robot's first box would start at point 0 whatever the
    // hero's last one did.
    const size_t nearest = glm::length(starts[i] - points[0]) < glm::length(starts[i] - points[1]) ? 0 : 1;
    EXPECT_EQ(nearest, i % 2) << "box " << i;
  }
  // Both chains are stopped before the wait, so the boxes noted so far are all that can land, and
  // the sum below must match them.
  defence->OnTriggerOffArmorzone();
  defence->OnTriggerOffArmorzoneBOT();
  ASSERT_TRUE(run->StepUntil([&] { return defence->i_flyCount == 0 && defence->i_flyCountBOT == 0; }, 60 * 5));
  EXPECT_EQ(defence->i_NowAmmo + robot->AmmoCount(), static_cast<int>(starts.size()));
  EXPECT_GT(robot->AmmoCount(), 0);
}

TEST_F(AmmoLogistics, NothingLeavesOrLandsWhileTimeStands) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  IntoDepot();
  ASSERT_TRUE(run->StepUntil([&] { return defence->i_flyCount == 2; }, 60 * 3));
  const int carried = defence->i_NowAmmo;
  // The scale is global, so it has to be reset before anything can fly again.
  game::QuindleUtils::TimeScale(0);
  std::vector<engine::Vec3> at;
  for (game::FlyAmmoBox* b : Flying()) at.push_back(b->transform().position());
  // The frames still run while time stands, so a chain or flight that counts frames instead of
  // scaled time would show itself here.
  run->StepSeconds(3);
  EXPECT_EQ(defence->i_flyCount, 2);
  EXPECT_EQ(defence->i_NowAmmo, carried);
  ASSERT_EQ(Flying().size(), at.size());
  // Compared exactly: a box must not drift even slightly while time stands.
  for (size_t i = 0; i < at.size(); ++i) EXPECT_EQ(Flying()[i]->transform().position(), at[i]);
  game::QuindleUtils::ResetTimeScale();
  ASSERT_TRUE(run->StepUntil([&] { return defence->i_NowAmmo > carried; }, 60 * 3));
}

// The depot zone hears the hero by its layer (the robot's zone stays quiet for it), and a
// fresh opening carries nothing whatever was carried before.
TEST_F(AmmoLogistics, TheDepotZoneStartsAndStopsTheHerosChainOnly) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  IntoDepot();
  run->Step(3);
  // The zones of hero and robot belong to the same depot, so the hero's entry must leave the
  // robot's chain alone.
  EXPECT_TRUE(defence->c_addAmomo.IsRunning());
  EXPECT_FALSE(defence->c_addAmomoBOT.IsRunning());
  OutOfDepot();
  run->Step(3);
  EXPECT_FALSE(defence->c_addAmomo.IsRunning());
  run->StepSeconds(2);
  // Something must have been carried before the next opening, or the zero after it would prove
  // nothing.
  EXPECT_GT(defence->i_NowAmmo, 0);

  ASSERT_TRUE(OpenAmmo());
  Ready();
  EXPECT_EQ(defence->i_NowAmmo, 0);
  EXPECT_EQ(defence->hudUIAmmo->mAmmoNumberText->text, "0/" + std::to_string(defence->i_MaxAmmo));
}

// ---- the flying box ------------------------------------------------------------------------

struct FlightCase {
  const char* name;
  float speed;     // metres a second (constant speed curve)
  float distance;  // to the receiver
  bool lands;
};

TEST_F(AmmoLogistics, ABoxLandsOnlyWithinReachOfItsReceiverAndItsProgressStopsAtOne) {
  const FlightCase cases[] = {
      {"the shipped pace", 15, 6, true},
      {"too slow to arrive", 0.5f, 6, false},
  };
  for (const FlightCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OpenAmmo());
    Ready();
    ASSERT_NE(defence->ammoBoxModel.Get(), nullptr);
    engine::SceneObject* receiver = (*run)->CreateObject("Receiver");
    receiver->transform().SetPosition({20, 0, 0});
    // The box starts to the side of the receiver and 1 above it, so at a distance of 6 the real
    // path is the root of 37, about 6.08.
    game::FlyAmmoBox* box = game::MainEnemyContainer::LaunchBox(defence->ammoBoxModel.Get(), {20 - c.distance, 1, 0}, &receiver->transform());
    ASSERT_NE(box, nullptr);
    // Two keys with the same value make the speed constant. At 15 the box needs about 0.4 s; at
    // 0.5 it gets about 2 m far in four seconds, well short of 6.
    box->_curveSpeed.keys = {{0, c.speed}, {1, c.speed}};
    int landings = 0;
    float landedAt = -1;
    // The box may be gone or switched off once it lands, so it is reached through a reference that
    // can be tested and not through the bare pointer.
    engine::Ref<game::FlyAmmoBox> ref(box);
    box->ED_OnFlyEnd += {receiver, [&, ref, receiver] {
      ++landings;
      // Measured inside the callback, because this is the moment of landing; afterwards the box
      // may no longer be where it landed.
      if (game::FlyAmmoBox* b = ref.Get()) landedAt = glm::length(b->transform().position() - receiver->transform().position());
    }};
    float progress = 0;
    auto flies = [&] { return ref && ref->object().activeInHierarchy(); };
    for (int f = 0; f < 60 * 4 && flies(); ++f) {
      run->Step();
      // Asked again after the step, since the box may have landed in it.
      if (flies()) {
        EXPECT_LE(ref->_current, 1.0f);
        progress = ref->_current;
      }
    }
    if (c.lands) {
      EXPECT_EQ(landings, 1);
      EXPECT_GE(landedAt, 0);
      EXPECT_LT(landedAt, game::FlyAmmoBox::kLandDistance);
      EXPECT_FALSE(flies()) << "gone from the world once landed";
    } else {
      EXPECT_EQ(landings, 0);
      ASSERT_NE(ref.Get(), nullptr);
      // Progress has reached its end while the box is still on its way: full progress alone must
      // not count as a landing.
      EXPECT_EQ(progress, 1.0f);
      EXPECT_GT(glm::length(ref->transform().position() - receiver->transform().position()), game::FlyAmmoBox::kLandDistance);
    }
  }
}

// Boxes leave several times a second: a landed one goes back to the pool and flies again as a
// new copy of the template would, with none of its last flight's listeners or progress.
TEST_F(AmmoLogistics, ALandedBoxFliesAgainAsANewOne) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  const game::FlyAmmoBox* model = defence->ammoBoxModel.Get();
  ASSERT_NE(model, nullptr);
  auto& pool = (*run)->Service<engine::PrefabPool>();
  engine::SceneObject* receiver = (*run)->CreateObject("Receiver");
  receiver->transform().SetPosition({20, 0, 0});
  int first = 0, second = 0;
  game::FlyAmmoBox* box = game::MainEnemyContainer::LaunchBox(model, {14, 1, 0}, &receiver->transform());
  ASSERT_NE(box, nullptr);
  box->ED_OnFlyEnd += {receiver, [&] { ++first; }};
  // Changed on this one box so that the comparison with the template later shows whether reuse
  // restores it.
  box->b_CurrentSpeed = 3;
  ASSERT_TRUE(run->StepUntil([&] { return first == 1; }, 60 * 3));
  EXPECT_FALSE(box->object().activeInHierarchy());
  // The pool keeps its parked copies under the template's object, so the count is asked with the
  // model and not with the box.
  ASSERT_GE(pool.ParkedCount(model->object()), 1);
  // Remembered to show that the second launch makes no new copy.
  const uint64_t made = pool.createdCount();

  // Starts from a different place than the first launch, so a position kept from the last flight
  // would be seen.
  game::FlyAmmoBox* again = game::MainEnemyContainer::LaunchBox(model, {16, 1, 0}, &receiver->transform());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again, box) << "the one parked last";
  EXPECT_EQ(pool.createdCount(), made);
  EXPECT_TRUE(again->object().activeInHierarchy());
  EXPECT_EQ(again->transform().position(), engine::Vec3(16, 1, 0));
  EXPECT_EQ(again->_current, 0);
  EXPECT_FALSE(again->Landed());
  EXPECT_EQ(again->b_CurrentSpeed, model->b_CurrentSpeed);
  EXPECT_EQ(again->tran_target.Get(), &receiver->transform());
  // Added after the second launch. If the old listener were still attached, this landing would
  // raise the first count to 2.
  again->ED_OnFlyEnd += {receiver, [&] { ++second; }};
  ASSERT_TRUE(run->StepUntil([&] { return second == 1; }, 60 * 3));
  EXPECT_EQ(first, 1) << "the last flight's listener is gone";
}

// ---- the zone ------------------------------------------------------------------------------

class Mark : public engine::Component {
 public:
  // Still null when Awake runs, as the test sets it after adding the component. That works because
  // the handlers read it only when a message arrives; it must be set before the zone first fires.
  std::vector<std::string>* log = nullptr;
  void Awake() override {
    RegisterMessage("On", [this](const engine::MessageArg&) { log->push_back("on"); });
    RegisterMessage("Off", [this](const engine::MessageArg&) { log->push_back("off"); });
  }
};

TEST(AmmoTrigger, HearsItsOneLayerByNumberTapsThenTicksAndLeavesQuietlyWithoutAFiring) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  // The taps are counted further down, so haptics have to be on.
  game::Haptics::SetEnabled(true);
  std::vector<std::string> log;
  engine::SceneObject* zoneGo = (*run)->CreateObject("Zone");
  auto* sphere = zoneGo->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(1);
  sphere->SetIsTrigger(true);
  zoneGo->AddComponent<Mark>()->log = &log;
  auto* zone = zoneGo->AddComponent<game::AmmoTrigger>();
  // In spite of its name the field is compared as a layer number: 8 means layer 8. Read as a mask,
  // 8 would be 1 << 3 and would select layer 3.
  zone->layerMask = 8;
  // Each call sends a named message to the zone's own object, where the Mark writes it into the
  // log.
  zone->Triggered = {engine::UiCall{engine::Ref<engine::SceneObject>(zoneGo), "On"}};
  zone->TriggerOff = {engine::UiCall{engine::Ref<engine::SceneObject>(zoneGo), "Off"}};
  auto body = [&](const char* name, int layer, engine::Vec3 at) {
    engine::SceneObject* o = (*run)->CreateObject(name);
    o->SetLayer(layer);
    o->transform().SetPosition(at);
    auto* rb = o->AddComponent<engine::Rigidbody>();
    // Kinematic, so the body stays where the test puts it and moves only when its transform is
    // set.
    rb->SetIsKinematic(true);
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    return o;
  };
  // Layer 3 is bit 8 of a mask: heard only if the number were read as a mask.
  engine::SceneObject* other = body("Other", 3, {0, 0, 0});
  run->Step(3);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(zone->IsInTrigger);
  // The two radii add up to 1 + 0.3 = 1.3, so 5 away is clearly outside. The exit of a body that
  // is not heard must run no calls either.
  other->transform().SetPosition({5, 0, 0});
  run->Step(3);
  EXPECT_TRUE(log.empty());

  // The list of played haptics keeps growing, so the new ones are looked up from this position on.
  const size_t haptics = game::Haptics::Played().size();
  engine::SceneObject* hero = body("Hero", 8, {0, 0, 0});
  run->Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"on"}));
  EXPECT_TRUE(zone->IsInTrigger);
  EXPECT_TRUE(zone->IsTriggered);
  ASSERT_EQ(game::Haptics::Played().size(), haptics + 2);
  // The order counts: the tap for entering comes first, the tick for the firing after it.
  EXPECT_EQ(game::Haptics::Played()[haptics], game::HapticTypes::LightImpact);
  EXPECT_EQ(game::Haptics::Played()[haptics + 1], game::HapticTypes::Selection);

  zone->TriggerOffEvent();  // runs the calls, keeps the flags
  EXPECT_EQ(log, (std::vector<std::string>{"on", "off"}));
  EXPECT_TRUE(zone->IsTriggered);
  hero->transform().SetPosition({5, 0, 0});
  run->Step(3);
  // The call by hand left the flags set, so the real exit runs the calls a second time and only
  // then clears them.
  EXPECT_EQ(log, (std::vector<std::string>{"on", "off", "off"}));
  EXPECT_FALSE(zone->IsInTrigger);
  EXPECT_FALSE(zone->IsTriggered);
  zone->TriggerOffEvent();  // nothing fired since
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace defence_test
