/*
 * Writes a small PNG into a temporary content folder, then looks sprites up by path without
 * extension: one from disk, one generated in memory, one absent and one outside the folder. The
 * found file finally sizes an image widget.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "tests/support/TestWorld.h"

#include <stb/stb_image_write.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(Sprites, PngFilesGeneratedIconsAndMissingOnesSaidOnce) {
  // The process id keeps test processes running at the same time out of each other's folders.
  fs::path dir = fs::temp_directory_path() / ("gooler_sprites_" + std::to_string(getpid()));
  fs::create_directories(dir / "UI" / "Icons");
  // Four bytes per pixel, so a row is 12 * 4 = 48 bytes, the stride passed to the writer.
  std::vector<uint8_t> px(12 * 7 * 4, 200);
  ASSERT_TRUE(stbi_write_png((dir / "UI" / "Icons" / "coin.png").c_str(), 12, 7, 4, px.data(), 12 * 4));

  testing_support::TestWorldOptions o;
  o.contentDir = dir.string();
  testing_support::TestWorld tw(o);
  auto& sprites = tw->Service<engine::Sprites>();
  const engine::SpriteImage* coin = sprites.Find("UI/Icons/coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->width, 12);
  EXPECT_EQ(coin->height, 7);

  sprites.AddGeneratedIcon("UI/Generated/gem", 16, {0, 0.5f, 1, 1});
  ASSERT_NE(sprites.Find("UI/Generated/gem"), nullptr);
  EXPECT_EQ(sprites.Find("UI/Generated/gem")->rgba.size(), 16u * 16u * 4u);

  // Asked twice on purpose: both lookups fail, but the log may hold one error in total. The count
  // is read before the outside path is tried, so that lookup has no part in it.
  EXPECT_EQ(sprites.Find("UI/Icons/none"), nullptr);
  EXPECT_EQ(sprites.Find("UI/Icons/none"), nullptr);
  EXPECT_EQ(tw.log().Errors(), 1);
  EXPECT_EQ(sprites.Find("../outside"), nullptr);  // never leaves the content folder

  auto* canvas = tw.Create("Canvas")->AddComponent<engine::Canvas>();
  auto* icon = tw.Create("Icon", &canvas->transform());
  icon->AddComponent<engine::RectTransform>();
  auto* img = icon->AddComponent<engine::Image>();
  img->sprite = "UI/Icons/coin";
  img->SetNativeSize();
  EXPECT_EQ(icon->GetComponent<engine::RectTransform>()->size(), engine::Vec2(12, 7));
  fs::remove_all(dir);
}

}  // namespace
