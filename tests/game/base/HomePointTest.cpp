// The home point: the hero's entrance, the rescued slimes sent to the farm only once it is
// open, and the greeting from the second arrival on.
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/HomePoint.h"
#include "game/base/HostageSlime.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/enemies/PatrolPath.h"
#include "game/framework/sound/Sound2D.h"
#include "tests/support/combat/ActorFixture.h"

#include <nlohmann/json.hpp>

namespace actor_test {
namespace {

using engine::Vec3;

// Supplies the sound component and a hero, already stepped once, before any home point exists.
// Home() is left to the tests because each needs its own state saved first.
class HomePointTest : public ActorFixture {
 protected:
  void SetUp() override {
    ActorFixture::SetUp();
    world().CreateObject("App")->AddComponent<game::Sound2D>();
    hero = MakeHero({0, 0, 0});
    Step();
  }
  // Path and home point are both assembled inactive, so the node, the path list and the camera are
  // linked before either goes live. The near camera starts off, which lets a test see Trigger()
  // switch it on.
  game::HomePoint* Home() {
    engine::SceneObject* path = world().CreateObjectInactive("ToFarm");
    world().CreateObject("Node", &path->transform())->transform().SetPosition(Vec3(0, 0, 10));
    auto* p = path->AddComponent<game::PatrolPath>();
    path->SetActive(true);
    engine::SceneObject* go = world().CreateObjectInactive("HomePoint");
    auto* home = go->AddComponent<game::HomePoint>();
    home->movePathList = {p};
    home->nearCamera = world().CreateObject("NearCamera");
    home->nearCamera->SetActive(false);
    go->SetActive(true);
    return home;
  }
  // Reads the saved slime levels straight from the prefs; an absent record or list gives an empty
  // vector.
  std::vector<int> Pocket() {
    auto j = nlohmann::json::parse(engine::Prefs::GetString("MergeInPocket", "{}"));
    return j.value("slimeLevelList", std::vector<int>{});
  }
  // Counts every start of the clip recorded so far, not just those since the last call, and gives
  // 0 when no recording backend exists.
  int Plays(std::string_view clip) {
    auto* audio = world().Service<engine::AudioSystem>().recording();
    int n = 0;
    if (audio)
      for (const auto& e : audio->events()) n += e.kind == engine::RecordingAudioBackend::Event::Start && e.clip == clip;
    return n;
  }
  FakeHero* hero = nullptr;
};

TEST_F(HomePointTest, TheHeroReturnsAfterOneAndAHalfSecondsAndTheSlimesGoOnlyToAnOpenFarm) {
  // Both rounds share one world, so whatever the closed round leaves behind must be cleared before
  // the open one.
  for (bool farmOpen : {false, true}) {
    SCOPED_TRACE(farmOpen);
    engine::Prefs::SetInt(game::PrefsKeys::Of(game::PrefsKeys::Status_, game::GameType::Merge),
                          static_cast<int>(farmOpen ? game::GameStatus::Unlocked : game::GameStatus::Locked));
    engine::Prefs::SetString("MergeInPocket", "{}");
    for (int level : {2, 3}) {
      auto* h = game::HostageBase::LoadFollowHostage(game::HostageType::normal, Vec3(-1, 0, 0));
      static_cast<game::HostageSlime*>(h)->SetSlimeLevel(level);
    }
    Home();
    Step();
    EXPECT_EQ(hero->transform().localScale().x, 0) << "hidden at start";
    StepSeconds(1.4);
    EXPECT_EQ(hero->transform().localScale().x, 0);
    EXPECT_TRUE(Pocket().empty());
    // Brings the total to 2.1 s, past the 1.5 s mark that 1.4 s had not reached. The hero may
    // still be growing, hence the loose bound on the scale.
    StepSeconds(0.7);
    EXPECT_GT(hero->transform().localScale().x, 0.5f);
    EXPECT_EQ(Pocket(), (farmOpen ? std::vector<int>{2, 3} : std::vector<int>{}));
    // A closed farm leaves the slimes following the hero; an open one takes them all.
    EXPECT_EQ(container->GetFollowerNumber() > 0, !farmOpen);
    StepSeconds(10);
    // Followers kept from the closed round would otherwise join the next pair and add their levels
    // to the pocket.
    for (auto& f : container->m_followItems)
      if (f) world().Destroy(&f->object());
    container->m_followItems.clear();
    Step();
  }
}

TEST_F(HomePointTest, TheFirstArrivalIsSilentAndLaterOnesAreGreeted) {
  game::HomePoint* home = Home();
  // Called directly, with no collider or body involved, so each call counts as exactly one
  // arrival.
  home->Trigger();
  EXPECT_TRUE(home->nearCamera->activeSelf());
  home->TriggerOff();
  EXPECT_FALSE(home->nearCamera->activeSelf());
  Step();
  EXPECT_EQ(Plays("Audio/base"), 0);
  home->Trigger();
  Step();
  EXPECT_EQ(Plays("Audio/base"), 1);
}

}  // namespace
}  // namespace actor_test
