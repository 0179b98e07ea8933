// A warm frame of 300 actors with their bars, moving but with no shown value changing,
// allocates nothing: bars follow and face the camera, enemy bars count their hide time,
// countdowns and counters are told the same values again, and every text is read for drawing.
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IEnemy.h"
#include "game/data/props/PropHolder.h"
#include "game/framework/core/EventManager.h"
#include "game/ui/hud/control/ControlPanel.h"
#include "game/ui/hud/world/HudUI.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replaced operators pair malloc with free; g++ cannot see that through the inlining and
// warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> gAllocs{0};
}
void* operator new(std::size_t n) {
  ++gAllocs;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++gAllocs;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Actor : public game::ActorBase {
 public:
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
  void Update() override {
    // Walks a small circle.
    t_ += world().time().deltaTime();
    transform().SetPosition({home_.x + std::cos(t_), 0, home_.z + std::sin(t_)});
  }
  engine::Vec3 home_{0};

 private:
  float t_ = 0;
};
class Enemy : public Actor, public game::IEnemy {};

// A bare world: the game's managers keep their own per-second work, which is not the HUD's.
TEST(HudAlloc, AWarmFrameOf300BarsAllocatesNothing) {
  testing_support::TestWorld tw;
  engine::World& w = tw.world();
  tw.LoadScene("MainStage", [](engine::World& w, engine::Scene&) {
    w.CreateObject("EventManager")->AddComponent<game::EventManager>();
    w.Instantiate("UI/Prefabs/Hud/StageHud");
    engine::SceneObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPositionAndRotation({0, 30, -30}, engine::math::Euler({45, 0, 0}));
  });
  std::vector<game::HudUI*> bars;
  for (int i = 0; i < 300; ++i) {
    engine::SceneObject* root = w.CreateObjectInactive("Root");
    const bool enemy = i % 2 == 0;
    w.Instantiate(enemy ? "UI/Prefabs/Hud/HudUI_Enemy" : "UI/Prefabs/Hud/HudUI_Player", &root->transform());
    engine::SceneObject* body = w.CreateObject("Actor", &root->transform());
    body->AddComponent<game::PropHolder>();
    Actor* a = enemy ? static_cast<Actor*>(body->AddComponent<Enemy>()) : body->AddComponent<Actor>();
    a->home_ = {static_cast<float>(i % 20) * 2 - 20, 0, static_cast<float>(i / 20) * 2};
    a->SetMaxHp(100);
    a->SetCurrentHp(60);
    root->SetActive(true);
    bars.push_back(root->GetComponentInChildren<game::HudUI>());
  }
  game::ControlPanel* panel = game::ControlPanel::Instance();
  ASSERT_NE(panel, nullptr);
  // The texts as the renderer reads them each frame.
  std::vector<engine::Text*> texts = w.FindObjectsOfType<engine::Text>();
  size_t glyphs = 0;
  auto frame = [&] {
    for (size_t i = 0; i < bars.size(); ++i) {
      if (i % 2 == 0) continue;
      bars[i]->ShowTime(0.5f, 6.3f);  // reads "7s" every frame
    }
    panel->UpdateTime(0.5f, 6.3f);
    tw.Step();
    for (engine::Text* t : texts) glyphs += t->Glyphs().size();
  };
  tw.Step();
  for (size_t i = 0; i < bars.size(); i += 2) bars[i]->UpdateHealth(false);  // enemy bars shown, counting down
  panel->InitTime(6.3f);
  for (int i = 0; i < 10; ++i) frame();

  const long before = gAllocs.load();
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(gAllocs.load() - before, 0);
  // Still counting: the enemy bars are shown, the countdowns read 7s.
  EXPECT_TRUE(bars[0]->hpRootGo->activeSelf());
  EXPECT_EQ(bars[1]->mTimeText->text, "7s");
  EXPECT_GT(glyphs, 0u);
}

}  // namespace
