/*
 * Tests two small components on scene objects. One copies the position, and on request the
 * rotation, of a target as frames are stepped; the other receives messages by method name and
 * turns them into callbacks or into actions on its own object.
 */
#include "engine/anim/Animator.h"
#include "game/framework/core/AnimationEventCallback.h"
#include "game/framework/core/TransformFollow.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::TestWorld;

namespace {

TEST(TransformFollow, FollowsPositionAndRotationAsAsked) {
  TestWorld w;
  auto* target = w.Create("target");
  auto* follower = w.Create("follower")->AddComponent<game::TransformFollow>();
  target->transform().SetPosition({1, 2, 3});
  follower->FollowPos(&target->transform());
  EXPECT_EQ(follower->transform().position(), engine::Vec3(1, 2, 3));  // at once

  target->transform().SetPosition({4, 0, 0});
  target->transform().SetEulerAngles({0, 90, 0});
  w.Step();
  EXPECT_EQ(follower->transform().position(), engine::Vec3(4, 0, 0));
  EXPECT_NEAR(follower->transform().eulerAngles().y, 0.0f, 1e-3f);  // rotation not followed

  // Rotation is opt-in: the target had already turned by 90 degrees a frame earlier, and the
  // follower takes it over only after this flag is set.
  follower->followRotate = true;
  w.Step();
  EXPECT_NEAR(follower->transform().eulerAngles().y, 90.0f, 1e-3f);

  w->Destroy(target);
  w.Step(2);  // a gone target leaves the follower where it is
  EXPECT_EQ(follower->transform().position(), engine::Vec3(4, 0, 0));
}


TEST(AnimationEventCallback, RelaysEventsSentByName) {
  TestWorld w;
  auto* go = w.Create("model");
  auto* animator = go->AddComponent<engine::Animator>();
  auto* relay = go->AddComponent<game::AnimationEventCallback>();
  std::vector<std::string> log;
  relay->onAnimationEventCallback += game::Callback<>(relay, [&] { log.push_back("code"); });
  relay->mAnimationEventCalled += game::Callback<>(relay, [&] { log.push_back("bound"); });
  relay->onAnimationEventCallbackWithName += game::Callback<std::string>(relay, [&](std::string n) { log.push_back("named " + n); });

  // Messages are matched by their text, so the spelling here has to equal the registered name
  // exactly. This single message fires both argument-free callbacks, "code" before "bound".
  EXPECT_TRUE(go->SendMessage("AminationEventCallback"));
  EXPECT_TRUE(go->SendMessage("AnimationEventCallbackWithName", engine::MessageArg("Hit")));
  EXPECT_EQ(log, (std::vector<std::string>{"code", "bound", "named Hit"}));

  go->SendMessage("DisableAnimator");
  EXPECT_FALSE(animator->enabled());
  go->SendMessage("DisableSelf");
  EXPECT_FALSE(go->activeSelf());
  go->SetActive(true);
  go->SendMessage("DestroySelf");
  // The destroyed flag is set as soon as the message is handled, without stepping a frame.
  EXPECT_TRUE(go->destroyed());
}

}  // namespace
