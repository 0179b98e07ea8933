#pragma once
// The upgrade, skin, shop and property screens from their prefabs over the interface
// fixture: a hub-like scene holding one screen, balances and levels seeded in the store,
// and readers for what the screens show.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/config/GameConfig.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/TipSink.h"
#include "tests/support/UiFixture.h"

#include <string>

namespace ui_test {

class ScreensFixture : public UiFixture {
 protected:
  // The role list keeps what was bought for the rest of the process: each test starts anew.
  void SetUp() override {
    game::RoleTypeSO::ResetInstance();
    UiFixture::SetUp();
  }
  void TearDown() override {
    UiFixture::TearDown();
    game::RoleTypeSO::ResetInstance();
  }
  game::GameData& data() { return game::GameData::Instance(); }

  // A scene with the screen prefab `name` ("CardUI") in it; its canvas starts as the prefab
  // has it (hub screens hidden).
  engine::SceneObject* LoadScreen(const std::string& name) {
    LoadScene("Hub");
    const size_t before = world().resources().errors().size();
    if (engine::SceneObject* s = world().Instantiate("UI/Prefabs/Screens/" + name)) s->SetName(name);
    for (size_t i = before; i < world().resources().errors().size(); ++i) ADD_FAILURE() << world().resources().errors()[i];
    world().Service<engine::AnimatorSystem>().SetRecording(true);
    engine::SceneObject* canvas = Lookup(name + "/Canvas");
    EXPECT_NE(canvas, nullptr) << name << " did not load";
    return canvas;
  }
  void SetBalance(int coins, int diamonds, int cards = 0) {
    data().SetResourceByType(game::ResType::Coin, coins);
    data().SetResourceByType(game::ResType::Diamond, diamonds);
    data().SetResourceByType(game::ResType::Card, cards);
  }
  int Coins() { return data().GetResourceByType(game::ResType::Coin); }
  int Diamonds() { return data().GetResourceByType(game::ResType::Diamond); }
  int Cards() { return data().GetResourceByType(game::ResType::Card); }

  // An object by path from a root of the scene, shown or not.
  engine::SceneObject* Lookup(const std::string& path) {
    const size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (engine::SceneObject* r : world().scenes().activeScene()->roots()) {
      if (r->destroyed() || r->name() != first) continue;
      if (slash == std::string::npos) return r;
      engine::Transform* t = r->transform().Find(path.substr(slash + 1));
      return t && !t->object().destroyed() ? &t->object() : nullptr;
    }
    return nullptr;
  }
  engine::SceneObject* At(const std::string& path) {
    engine::SceneObject* o = Lookup(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  std::string TextAt(const std::string& path) {
    engine::SceneObject* o = At(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string("<no text>");
  }
  bool Shown(const std::string& path) {
    engine::SceneObject* o = At(path);
    return o && o->activeInHierarchy();
  }
  // Presses a button by path at once (no pointer routing), as a bound call would.
  void Press(const std::string& path) {
    engine::SceneObject* o = At(path);
    if (auto* b = o ? o->GetComponent<engine::Button>() : nullptr) b->Press();
    else ADD_FAILURE() << path << " has no button";
  }
  const std::vector<std::string>& Tips() { return game::TipSink::FlyTips(); }
  // Real time passes (click throttles count it).
  void Wait(double seconds) { tw->StepSeconds(seconds); }
};

}  // namespace ui_test
