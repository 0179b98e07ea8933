// Every role's shipped body, taken over and steered at an enemy, moves, hurts it within a few
// seconds (vehicles by running into it) and hands control back when let go, with nothing
// said in the log: no missing part, parameter, clip event or prefab.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/bullets/effects/SmashAble.h"
#include "game/data/types/EnumNames.h"
#include "tests/support/combat/BodyStage.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::RoleType;
using testing_support::BodyStage;

class EveryBody : public ::testing::TestWithParam<int> {};

TEST_P(EveryBody, SteeredAtAnEnemyItHurtsItAndLetsGoCleanly) {
  const auto role = static_cast<RoleType>(GetParam());
  testing_support::LogCapture log;
  BodyStage s;
  game::EnemyBase* enemy = s.Dummy({0, 0, 6});
  const int hp = enemy->CurrentHp();
  game::PlayerBase* body = s.Steer(role);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->roleType, role);
  EXPECT_TRUE(body->IsControl);
  const Vec3 start = body->transform().position();
  // Vehicles fight by driving into it; the others walk up to well within their reach and stop
  // there, as a player would (a thrower cannot throw at a foe it stands on).
  const bool rams = body->Root().GetComponentInChildren<game::SmashAble>(true) != nullptr;
  s.HoldToward({0, 0, 1});
  double t = 0;
  bool moved = false, held = true;
  for (; t < 5 && enemy->CurrentHp() == hp; t += 1.0 / 60) {
    s.Step();
    const Vec3 at = body->transform().position();
    moved = moved || engine::math::Distance(at, start) > 0.5f;
    if (held && !rams && moved && engine::math::Distance(at, enemy->transform().position()) < 0.5f * body->AttackRange) {
      s.stick().LetGo();
      held = false;
    }
  }
  EXPECT_TRUE(moved);
  EXPECT_LT(enemy->CurrentHp(), hp) << "within 5 s";
  s.stick().LetGo();
  s.StepSeconds(1);
  ASSERT_EQ(s.Slave(), body) << "still steered";
  body->EndControl(false);
  s.StepSeconds(0.5);
  EXPECT_EQ(s.Slave(), nullptr);
  EXPECT_TRUE(s.hero->IsControl);
  EXPECT_FALSE(body->Root().activeSelf());
  EXPECT_EQ(log.Errors(), 0);
  for (const auto& line : log.lines()) if (line.level == engine::LogLevel::Error) ADD_FAILURE() << line.text;
  for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("animator '"), std::string::npos) << line.text;
}

INSTANTIATE_TEST_SUITE_P(Roles, EveryBody, ::testing::Range(1, 45), [](const auto& info) {
  return game::EnumName(static_cast<RoleType>(info.param));
});

}  // namespace
