#include "engine/core/Resources.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(Resources, UnloadingUnusedAssetsKeepsWhatIsStillHeld) {
  testing_support::TestWorld w;
  engine::Resources& r = w->resources();
  auto held = r.LoadJson("Scenes/Demo");
  r.LoadJson("Scenes/RenderDemo");
  ASSERT_NE(held, nullptr);

  EXPECT_EQ(r.UnloadUnusedAssets(), 1);
  // The held one is still the cached one; the other is read again on demand.
  EXPECT_EQ(r.LoadJson("Scenes/Demo"), held);
  EXPECT_NE(r.LoadJson("Scenes/RenderDemo"), nullptr);
  EXPECT_EQ(r.UnloadUnusedAssets(), 1);
  EXPECT_TRUE(r.errors().empty());
}

}  // namespace
