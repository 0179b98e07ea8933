// The pointer relay, the canvas fit, the language adapters, the particle helpers and the
// advertisement manager's tips on the real tip panels.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/dev/ImageLanguageAdapter.h"
#include "game/framework/dev/ParticleSystemRandomSeed.h"
#include "game/framework/dev/ParticleSystemTarget.h"
#include "game/ui/CanvasScalerAdjust.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/UGUIEvent.h"
#include "tests/support/UiFixture.h"

namespace ui_test {
namespace {

// Runs small interface components in a headless world and compares the state they leave behind
// with worked values. The fixture loads one scene per test and keeps its top canvas, under which
// the relay and the logos are built. Several objects are created inactive, filled in and then
// switched on, so that activation finds their settings in place. What is checked follows from
// pointer events sent through ui, from activation, from a direct Update call or from an answer
// scripted in the backend.
class SmallComponentsTest : public UiFixture {
 protected:
  // The base SetUp has to come first: it creates tw, which LoadScene and world() go through.
  // CanvasTop can be found only once the scene is loaded.
  void SetUp() override {
    UiFixture::SetUp();
    LoadScene("Mainbase");
    canvas = &world().Find("Common/CanvasTop")->transform();
  }
  engine::Transform* canvas = nullptr;
};

TEST_F(SmallComponentsTest, RelayClicksOnlyWithoutADrag) {
  engine::SceneObject* o = Widget(world(), "Relay", canvas);
  auto* relay = o->AddComponent<game::UGUIEvent>();
  std::vector<std::string> seen;
  relay->onPointerDown.AddListener([&](engine::PointerEventData&) { seen.push_back("down"); });
  relay->onPointerDownWithSender.AddListener([&](engine::PointerEventData&, game::UGUIEvent* s) { seen.push_back(s == relay ? "sender" : "?"); });
  relay->onBeginDrag.AddListener([&](engine::PointerEventData&) { seen.push_back("begin"); });
  relay->onEndDrag.AddListener([&](engine::PointerEventData&) { seen.push_back("end"); });
  relay->onPointerUp.AddListener([&](engine::PointerEventData&) { seen.push_back("up"); });
  relay->onClick.AddListener([&](engine::PointerEventData&) { seen.push_back("click"); });
  tw->Step();
  ui->Click("Common/CanvasTop/Relay");
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "sender", "up", "click"}));
  seen.clear();
  ui->Drag("Common/CanvasTop/Relay", {60, 0});
  // A drag sends up before end and no click at all, and mIsMoved is still true after the pointer
  // is released.
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "sender", "begin", "up", "end"}));
  EXPECT_TRUE(relay->mIsMoved);
}

// The reference area is 768 x 1280, and the orthographic size is the fitted height / 200. A wide
// 1280 x 720 screen keeps the height, so 6.4, and widens to 1280 x 1280 / 720 = 2275.6, rounded to
// 2276. A narrow 600 x 1280 screen keeps the width and grows the height to 768 x 1280 / 600 =
// 1638.4, so 8.192, with the rectangle rounded to 1638.
TEST_F(SmallComponentsTest, CanvasFitKeepsTheReferenceAreaVisible) {
  struct Case {
    int w, h;
    float orthoSize;
    engine::Vec2 rect;
  } cases[] = {{768, 1280, 6.4f, {768, 1280}}, {1280, 720, 6.4f, {2276, 1280}}, {600, 1280, 8.192f, {768, 1638}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    world().Service<engine::Screen>().SetSize(c.w, c.h);
    engine::SceneObject* camGo = world().CreateObject("UICamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 3;
    engine::SceneObject* go = world().CreateObjectInactive("CameraCanvas");
    go->AddComponent<engine::RectTransform>();
    auto* cv = go->AddComponent<engine::Canvas>();
    cv->renderMode = engine::CanvasRenderMode::WorldSpace;
    cv->worldCamera = cam;
    auto* fit = go->AddComponent<game::CanvasScalerAdjust>();
    go->SetActive(true);
    // The tolerance shows that the size comes from the unrounded height: 1638 / 200 would give
    // 8.19 and fail.
    EXPECT_NEAR(cam->orthographicSize, c.orthoSize, 1e-3);
    EXPECT_EQ(go->GetComponent<engine::RectTransform>()->sizeDelta, c.rect);
    EXPECT_FLOAT_EQ(go->transform().localScale().x, fit->Scale);
    world().Destroy(go);
    world().Destroy(camGo);
    tw->Step();
  }
}

TEST_F(SmallComponentsTest, ImageAdapterSwapsTheSpriteForChineseOnly) {
  for (const char* language : {"english", "chinese"}) {
    engine::Device::SetLanguageOverride(language);
    engine::SceneObject* o = world().CreateObjectInactive(std::string("Logo_") + language, canvas);
    o->AddComponent<engine::Image>()->sprite = "UI/Logo";
    o->AddComponent<game::ImageLanguageAdapter>()->chineseSprite = "UI/Logo_cn";
    o->SetActive(true);
    EXPECT_EQ(o->GetComponent<engine::Image>()->sprite, std::string(language) == "chinese" ? "UI/Logo_cn" : "UI/Logo") << language;
  }
  // The fixture's Reset leaves this override alone, so the loop's last value, chinese, is replaced
  // here before other tests run.
  engine::Device::SetLanguageOverride("");
}

TEST_F(SmallComponentsTest, ParticlesAreDrawnIntoTheTargetOlderOnesFaster) {
  engine::SceneObject* fx = world().CreateObjectInactive("Fx");
  auto* ps = fx->AddComponent<engine::ParticleSystem>();
  ps->simulationSpace = engine::ParticleSimulationSpace::World;
  ps->playOnAwake = false;
  ps->startSpeed = 0;
  engine::SceneObject* target = world().CreateObject("Target");
  target->transform().SetPosition({10, 0, 0});
  auto* pull = fx->AddComponent<game::ParticleSystemTarget>();
  pull->Target = target;
  pull->Speed = 0.5f;
  fx->SetActive(true);
  ps->Play();
  ps->Emit(2);
  ASSERT_EQ(ps->particleCount(), 2);
  // A reference to the system's own particles, so Update works on the ages and positions written
  // here. No frame is stepped in between, which keeps the ages as set.
  auto& live = ps->mutableParticles();
  for (auto& p : live) p.position = engine::Vec3(0);
  live[0].age = 0.5f;
  live[1].age = 1.0f;
  pull->Update();
  EXPECT_NEAR(live[0].position.x, 2.5f, 1e-4);  // 0.5 x 0.5 of the way
  EXPECT_NEAR(live[1].position.x, 5.0f, 1e-4);  // 0.5 x 1.0
  // Speed x age is now 2. Without the clamp the particle would go from 5 to 15, past the target at
  // 10.
  live[1].age = 4.0f;
  pull->Update();
  EXPECT_NEAR(live[1].position.x, 10.0f, 1e-4);  // clamped to the whole way
}

TEST_F(SmallComponentsTest, RandomSeedGivesTheSystemAndItsChildrenOneSeed) {
  engine::SceneObject* fx = world().CreateObjectInactive("Fx");
  auto* a = fx->AddComponent<engine::ParticleSystem>();
  auto* b = world().CreateObject("Child", &fx->transform())->AddComponent<engine::ParticleSystem>();
  fx->AddComponent<game::ParticleSystemRandomSeed>();
  fx->SetActive(true);
  EXPECT_FALSE(a->useAutoRandomSeed);
  EXPECT_EQ(a->randomSeed, b->randomSeed);
  // The seed differs from run to run, so only its range and its equality with the child's can be
  // checked.
  EXPECT_GE(a->randomSeed, 1u);
  EXPECT_LE(a->randomSeed, 49999u);
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
}

TEST_F(SmallComponentsTest, AdvertisementTipsShowOnTheTopCanvas) {
  // With no video available, ShowIncentivizedAd takes the branch that puts up the tip.
  backend().SetResult("IsIncentivizedAdAvailableForTag", false);
  game::AdManager::Instance()->ShowIncentivizedAd("FreeRes", [](bool) {});
  game::FlyTipPanel* tip = world().Find("Common/CanvasTop/FlyTextUI")->GetComponent<game::FlyTipPanel>();
  EXPECT_EQ(tip->flyText->text, "No video is ready, try again later");
  game::AdManager::Instance()->AddRewardAdCount();
  EXPECT_TRUE(ui->Exists("Common/CanvasTop/ResFlyTipReward"));
}

}  // namespace
}  // namespace ui_test
