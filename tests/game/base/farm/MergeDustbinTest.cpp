/*
 * Steps one freshly created dustbin object through a single frame at each merge building level
 * from 1 to 4 and checks that it stays active only from level 3 upward.
 */
#include "game/base/farm/MergeDustbin.h"

#include "engine/core/SceneObject.h"
#include "tests/support/SaveStoreFixture.h"

#include <gtest/gtest.h>

namespace {

using save_store_test::SaveStoreTest;
using MergeDustbinTest = SaveStoreTest;

TEST_F(MergeDustbinTest, OnlyFromBuildingLevelThree) {
  for (int level : {1, 2, 3, 4}) {
    data().SetMergeBuildingLevel(level);
    engine::SceneObject* bin = world_->CreateObject("MergeDustbin");
    bin->AddComponent<game::MergeDustbin>();
    world_.Step();
    EXPECT_EQ(bin->activeSelf(), level >= 3) << "building level " << level;
  }
}

}  // namespace
