#pragma once
// The bullet tests' range: an empty scene stepped at one physics step per frame (0.02 s),
// targets, walls and seam fakes from CombatArena, and bullet templates written in memory so
// each test states the fields it relies on.
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/bullets/BulletPool.h"
#include "tests/support/combat/CombatFakes.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bullet_range {

using engine::Vec3;
using game::BulletData;
using game::UserType;

inline constexpr const char* kPlayerMask = R"(["Enemy", "Wall", "Ground", "Breakable"])";
inline constexpr const char* kEnemyMask = R"(["Player", "Wall", "Ground", "Breakable"])";
inline constexpr const char* kPlayerSplashMask = R"(["Enemy", "Wall", "Ground", "Breakable", "Shatter"])";
inline constexpr const char* kEnemySplashMask = R"(["Player", "Wall", "Ground", "Breakable", "Shatter"])";

class BulletTest : public ::testing::Test {
 public:
  void SetUp() override {
    testing_support::TestWorldOptions options;
    options.frameSeconds = 0.02;
    tw = harness.NewRun(options);
    tw->LoadScene("Range", [](engine::World&, engine::Scene&) {});
    arena = std::make_unique<testing_support::CombatArena>(tw->world());
    AddPrefab("Test/WallFx", R"({"name": "WallFx"})");
    AddPrefab("Test/BodyFx", R"({"name": "BodyFx"})");
  }

  void AddPrefab(const std::string& path, const std::string& json) { tw->world().resources().AddText(path, json); }

  // A template whose root carries `type` with the side masks, the test effects and `fields`
  // (a JSON object's inner text, e.g. "\"startSpeed\": 25"); `children` its child nodes,
  // `more` further root components (JSON objects).
  std::string Template(const std::string& type, const std::string& fields = "", const std::string& children = "",
                       bool splash = false, const std::string& more = "") {
    std::string path = "Test/Bullet" + std::to_string(++templates_);
    std::string json = R"({"name": ")" + type + R"(", "components": [{"type": ")" + type +
                       R"(", "mFromPlayerLayerMask": )" + (splash ? kPlayerSplashMask : kPlayerMask) +
                       R"(, "mFromEnemyLayerMask": )" + (splash ? kEnemySplashMask : kEnemyMask) +
                       R"(, "mEffectHitWall": "Test/WallFx", "mEffectHitBody": "Test/BodyFx")" +
                       (fields.empty() ? "" : ", " + fields) + "}" + (more.empty() ? "" : ", " + more) +
                       R"(], "children": [)" + children + "]}";
    AddPrefab(path, json);
    return path;
  }

  template <class T = game::BulletBase>
  T* Fire(const std::string& path, const Vec3& position, const Vec3& direction, const BulletData& data = {},
          UserType side = UserType::Player) {
    game::BulletBase* b = game::BulletPool::Spawn(path, position, engine::math::LookRotation(direction));
    if (!b) return nullptr;
    b->InitBullet(side, direction, data);
    return dynamic_cast<T*>(b);
  }

  // Objects of the loaded scene with that name (spawned effects).
  int Count(const std::string& name) {
    int n = 0;
    tw->world().ForEachObject([&](engine::SceneObject& o) { n += !o.destroyed() && o.name() == name; });
    return n;
  }

  static bool Alive(const game::BulletBase* b) { return b && !b->destroyed() && b->object().activeInHierarchy(); }

  testing_support::GameHarness harness;
  std::unique_ptr<testing_support::TestWorld> tw;
  std::unique_ptr<testing_support::CombatArena> arena;

 private:
  int templates_ = 0;
};

}  // namespace bullet_range
