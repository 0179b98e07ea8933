// The shipped buildings: each has its intact model on "Breakable", a broken model in groups,
// and every fragment stands on something of the "Shatter" layer when it first shows.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/data/types/GameConstant.h"
#include "game/stages/buildings/Building.h"
#include "game/stages/buildings/ShatterMain.h"
#include "game/stages/buildings/ShatterPart.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using game::GameConstant;

// Loads each listed prefab into a fresh world, waits for the broken model to be made, shows it and
// then asks its groups to check their support. The path is Building to mPartBuilding to
// ShatterMain to ShatterPart, and the checks need that order. A fragment found loose at the end
// means the prefab's layout leaves it hanging.
TEST(BuildingContent, EveryFragmentStandsOnASupportAtStart) {
  struct Case {
    const char* path;
    bool easyBreak, slowDown;
  };
  const Case cases[] = {{"Prefabs/Stage/Building/Building_House", false, false},
                        {"Prefabs/Stage/Building/Building_Kiosk", true, false},
                        {"Prefabs/Stage/Building/Building_Tower", false, false},
                        {"Prefabs/Stage/Building/Building_Fence", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testing_support::TestWorld tw;
    tw->time().SetFixedDeltaTime(0.02f);
    engine::SceneObject* o = tw->Instantiate(c.path);
    ASSERT_NE(o, nullptr);
    auto* b = o->GetComponent<game::Building>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->EasyBreak, c.easyBreak);
    EXPECT_EQ(b->b_slowDown, c.slowDown);
    ASSERT_TRUE(b->mFullBuilding);
    EXPECT_EQ(b->mFullBuilding->layer(), GameConstant::LayerMask_Breakable);
    // Waits past the start-up delay. Before that mPartBuilding may not exist yet, and afterwards
    // it must exist but still be hidden.
    tw.StepSeconds(0.6);
    ASSERT_TRUE(b->mPartBuilding);
    EXPECT_FALSE(b->mPartBuilding->activeSelf());
    b->mPartBuilding->SetActive(true);
    // The fragments have just become active, so they get two steps to set themselves up before the
    // support checks.
    tw.Step(2);
    const auto groups = o->GetComponentsInChildren<game::ShatterMain>(true);
    ASSERT_GE(groups.size(), 2u);
    ASSERT_LE(groups.size(), 4u);
    for (game::ShatterMain* g : groups) {
      EXPECT_GE(g->totalLife, 6);
      EXPECT_LE(g->totalLife, 20);
      // Checks all groups first, so the loop below sees the final state of the whole building.
      g->CheckIndependent();
    }
    for (game::ShatterPart* p : o->GetComponentsInChildren<game::ShatterPart>(true)) {
      EXPECT_EQ(p->object().layer(), GameConstant::LayerMask_Shatter);
      EXPECT_FALSE(p->IsLoose()) << "a fragment at " << p->transform().position().x << ", "
                                 << p->transform().position().y << ", " << p->transform().position().z;
    }
  }
}

}  // namespace
