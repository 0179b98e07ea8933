/*
 * These tests pin down the language name that ZPUtils reports and the odd polarity of its music
 * switch. The language test walks a table through a fake device and the settings override, and
 * asks QuindleUtils for the same answer. The music test first works against an in-memory prefs
 * store, then hands the flag to a pair of callbacks and checks that writes arrive there. Both
 * tests change process-wide state, so each undoes its changes at the end.
 */
#include "game/framework/core/ZPUtils.h"

#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/support/FakeDevice.h"

#include <gtest/gtest.h>

#include <memory>

using game::ZPUtils;

namespace {

TEST(ZPUtils, LanguageIsLowerCaseAndTheSettingWins) {
  testing_support::FakeDevice device;
  struct Row {
    const char* device;
    const char* setting;
    const char* expected;
  };
  // ChineseSimplified shortens to chinese whether it comes from the device or the setting, while
  // ChineseTraditional keeps its full name in lower case.
  const Row rows[] = {
      {"English", "", "english"},
      {"Chinese", "", "chinese"},
      {"ChineseSimplified", "", "chinese"},
      {"ChineseTraditional", "", "chinesetraditional"},
      {"English", "ChineseSimplified", "chinese"},
      {"Chinese", "Japanese", "japanese"},
  };
  for (const Row& r : rows) {
    device.SetLanguage(r.device);
    engine::Device::SetLanguageOverride(r.setting);
    EXPECT_EQ(ZPUtils::GetLanguage(), r.expected) << r.device << " / " << r.setting;
    EXPECT_EQ(game::QuindleUtils::GetLanguage(), r.expected);
  }
  engine::Device::SetLanguageOverride("");
}

TEST(ZPUtils, IsOpenMusicEffectReadsMutedAndEveryWriteFlips) {
  auto store = engine::PrefsStore::InMemory();
  engine::Prefs::SetStore(store.get());
  EXPECT_FALSE(ZPUtils::IsOpenMusicEffect());  // music plays by default
  ZPUtils::SetIsOpenMusicEffect(true);
  EXPECT_TRUE(ZPUtils::IsOpenMusicEffect());  // true means muted
  EXPECT_EQ(store->GetInt("IsBackgroundMute"), 1);
  ZPUtils::SetIsOpenMusicEffect(true);  // the value written does not matter
  EXPECT_FALSE(ZPUtils::IsOpenMusicEffect());
  EXPECT_EQ(store->GetInt("IsBackgroundMute"), 0);

  // Once the sound player owns the flag, reads and writes go through it.
  bool playerMuted = false;
  // The new owner starts out unmuted, so the write of false below must turn it to true: the write
  // still flips.
  ZPUtils::SetBackgroundMuteAccess([&] { return playerMuted; }, [&](bool m) { playerMuted = m; });
  ZPUtils::SetIsOpenMusicEffect(false);
  EXPECT_TRUE(playerMuted);
  EXPECT_TRUE(ZPUtils::IsOpenMusicEffect());
  ZPUtils::SetBackgroundMuteAccess({}, {});
  engine::Prefs::SetStore(nullptr);
}

}  // namespace
