// The demo scene loads headless without a single field error, and its button is pressed by
// path through the widget tree.
#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoScene, LoadsCleanlyAndItsButtonClicksByPath) {
  testing_support::TestWorld tw;
  tw.LoadScene("RenderDemo");
  tw.Step();
  EXPECT_TRUE(tw->resources().errors().empty()) << (tw->resources().errors().empty() ? "" : tw->resources().errors()[0]);
  EXPECT_EQ(tw.log().Errors(), 0);

  auto* ok = tw->Find("Common/CanvasTop/OK")->GetComponent<engine::Button>();
  ASSERT_NE(ok, nullptr);
  int clicks = 0;
  ok->onClick.AddListener([&] { ++clicks; });
  testing_support::UiDriver ui(tw);
  ui.Click("Common/CanvasTop/OK");
  EXPECT_EQ(clicks, 1);
}

}  // namespace
