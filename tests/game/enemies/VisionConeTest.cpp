// The vision cone: the fan of rays a ScanArea enemy sees with, the cone mesh cut by walls, and
// the scan line's colours; the patrol path's node queries.
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "game/enemies/FOVMesh.h"
#include "game/enemies/PatrolPath.h"
#include "game/enemies/ScanLine.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

using engine::Vec3;
using testing_support::TestWorld;

namespace {

struct Cone {
  engine::SceneObject* holder = nullptr;  // the enemy's scan line holder
  game::FOVMesh* fov = nullptr;
  game::ScanLine* scan = nullptr;
  engine::MeshRenderer* renderer = nullptr;
};

// A holder facing `yaw` at the origin with its cone below it, as the templates build it.
Cone MakeCone(TestWorld& tw, int angle, int lod, float range, float yaw = 0, bool drawn = true) {
  Cone c;
  c.holder = tw->CreateObjectInactive("Scan");
  c.holder->transform().SetRotation(engine::math::Euler(0, yaw, 0));
  engine::SceneObject* fovGo = tw->CreateObject("FOV", &c.holder->transform());
  fovGo->AddComponent<engine::MeshFilter>();
  c.renderer = fovGo->AddComponent<engine::MeshRenderer>();
  c.renderer->SetEnabled(drawn);
  c.fov = fovGo->AddComponent<game::FOVMesh>();
  c.fov->layerMask.value = engine::Layers::Bit(engine::Layers::kPlayer) | engine::Layers::Bit(engine::Layers::kWall);
  c.fov->lod = lod;
  c.scan = c.holder->AddComponent<game::ScanLine>();
  c.scan->fovMesh = c.fov;
  c.scan->mr = c.renderer;
  c.holder->SetActive(true);
  c.scan->InitScanLine(range, angle);
  return c;
}

engine::SceneObject* Block(TestWorld& tw, const char* name, int layer, const Vec3& center, const Vec3& size) {
  engine::SceneObject* o = tw.Create(name);
  o->SetLayer(layer);
  o->transform().SetPosition(center);
  o->AddComponent<engine::BoxCollider>()->SetSize(size);
  engine::Physics::SyncTransforms();
  return o;
}

// The world yaw (degrees) of each cast ray, read from the ends of unobstructed rays.
std::vector<float> RayYaws(const game::FOVMesh& fov) {
  std::vector<float> out;
  for (int k = 0; k < fov.RayCount(); ++k) {
    const Vec3& v = fov.verts[static_cast<size_t>(k + 1)];
    out.push_back(std::round(std::atan2(v.x, v.z) * engine::math::kRad2Deg * 1000) / 1000);
  }
  return out;
}

int Said(const testing_support::LogCapture& log, std::string_view text) {
  int n = 0;
  for (const auto& line : log.lines()) n += line.text.find(text) != std::string::npos;
  return n;
}

}  // namespace

TEST(VisionCone, RaysFanOutFromTheFacingByTheIntegerHalfAngle) {
  struct Case {
    int angle, lod;
    float yaw;
    int rays, segments;
    float first, secondLast, last;  // world yaw
  };
  const Case cases[] = {
      {60, 2, 0, 30, 30, -30, 26, 30},
      {45, 2, 0, 23, 22, -22, 20, 23},   // odd: the last ray lies past the mesh's last triangle
      {60, 2, 90, 30, 30, 60, 116, 120},  // the fan follows the holder's turn
      {10, 3, 0, 4, 3, -5, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.angle << "/" << c.lod << " yaw " << c.yaw);
    TestWorld tw;
    Cone cone = MakeCone(tw, c.angle, c.lod, 4, c.yaw);
    tw.Step();
    ASSERT_EQ(cone.fov->RayCount(), c.rays);
    EXPECT_EQ(cone.fov->segment, c.segments);
    EXPECT_EQ(cone.fov->verts.size(), static_cast<size_t>(c.segments + 2));
    EXPECT_EQ(cone.fov->tris.size(), static_cast<size_t>(c.segments * 3));
    const std::vector<float> yaws = RayYaws(*cone.fov);
    auto wrap = [](float a) { return std::remainder(a, 360.0f); };
    EXPECT_NEAR(wrap(yaws.front()), wrap(c.first), 1e-3);
    EXPECT_NEAR(wrap(yaws[yaws.size() - 2]), wrap(c.secondLast), 1e-3);
    EXPECT_NEAR(wrap(yaws.back()), wrap(c.last), 1e-3);
    for (size_t k = 1; k + 1 < yaws.size(); ++k) EXPECT_NEAR(wrap(yaws[k] - yaws[k - 1]), c.lod, 1e-3);
    // Unobstructed rays end at the full reach, flat.
    for (int k = 1; k <= c.rays; ++k) {
      EXPECT_NEAR(glm::length(cone.fov->verts[static_cast<size_t>(k)]), 4, 1e-4);
      EXPECT_EQ(cone.fov->verts[static_cast<size_t>(k)].y, 0);
    }
    // The fan's triangles all start at the apex and walk the ray ends in order.
    const auto* filter = cone.fov->GetComponent<engine::MeshFilter>();
    ASSERT_EQ(filter->indices.size(), static_cast<size_t>(c.segments * 3));
    for (int i = 1; i < c.segments; ++i) {
      EXPECT_EQ(filter->indices[static_cast<size_t>(3 * (i - 1))], 0);
      EXPECT_EQ(filter->indices[static_cast<size_t>(3 * (i - 1) + 2)], i + 1);
    }
  }
}

TEST(VisionCone, ABadStepOrAngleNeverHangsTheFan) {
  struct Case {
    int angle, lod, rays;
  };
  for (const Case c : {Case{60, 0, 60}, Case{60, -3, 60}, Case{0, 2, 0}, Case{-10, 2, 0}}) {
    SCOPED_TRACE(testing::Message() << c.angle << "/" << c.lod);
    TestWorld tw;
    Cone cone = MakeCone(tw, c.angle, c.lod, 4);
    tw.Step(2);
    EXPECT_EQ(cone.fov->RayCount(), c.rays);
    EXPECT_FALSE(cone.fov->IsHitPlayer);
    if (c.lod < 1) {
      EXPECT_EQ(Said(tw.log(), "lod"), 1) << "said once";
    }
  }
}

TEST(VisionCone, SeesThePlayerInReachAndNotBehindAWall) {
  TestWorld tw;
  Cone cone = MakeCone(tw, 60, 2, 8);
  engine::SceneObject* player = Block(tw, "Player", engine::Layers::kPlayer, {0, 0, 6}, {1, 2, 1});
  tw.Step();
  EXPECT_TRUE(cone.fov->IsHitPlayer);
  EXPECT_TRUE(cone.scan->IsHitPlayer());

  // Beyond the reach: unseen; the cone is not drawn cut.
  player->transform().SetPosition({0, 0, 9});
  engine::Physics::SyncTransforms();
  tw.Step();
  EXPECT_FALSE(cone.scan->IsHitPlayer());

  // A wall across the middle rays, the player behind it: the rays stop at the wall's face.
  player->transform().SetPosition({0, 0, 6});
  Block(tw, "Wall", engine::Layers::kWall, {0, 0, 3.25f}, {2, 2, 0.5f});
  tw.Step();
  EXPECT_FALSE(cone.scan->IsHitPlayer()) << "the wall hides the player";
  const Vec3 middle = cone.fov->verts[16];  // the ray straight ahead
  EXPECT_NEAR(middle.z, 3, 1e-3);
  EXPECT_NEAR(glm::length(cone.fov->verts[1]), 8, 1e-3) << "the outer rays pass the wall";
  const auto* filter = cone.fov->GetComponent<engine::MeshFilter>();
  EXPECT_NEAR(filter->vertices[16].z, 3, 1e-3) << "the drawn cone is cut there";

  // Something on another layer neither blocks nor is seen.
  Block(tw, "Crate", engine::Layers::kEnemy, {3, 0, 4}, {1, 2, 1});
  tw.Step();
  EXPECT_NEAR(glm::length(cone.fov->verts[30]), 8, 1e-3);
}

TEST(VisionCone, AHiddenConeStillSeesButLeavesItsMeshAlone) {
  TestWorld tw;
  Cone cone = MakeCone(tw, 60, 2, 8, 0, /*drawn=*/false);
  Block(tw, "Player", engine::Layers::kPlayer, {1, 0, 5}, {1, 2, 1});
  tw.Step(3);
  EXPECT_FALSE(cone.fov->needUpdateMesh);
  EXPECT_TRUE(cone.scan->IsHitPlayer());
  const auto* filter = cone.fov->GetComponent<engine::MeshFilter>();
  EXPECT_TRUE(filter->vertices.empty());
  EXPECT_EQ(filter->version, 0u);
}

// A hidden cone casts only the rays that can reach a player: it must answer exactly as a
// drawn one, which casts every ray, wherever the player stands, walls or not.
TEST(VisionCone, AHiddenConeSeesExactlyWhatADrawnOneSees) {
  struct Case {
    Vec3 player, size;
    bool wall;
  };
  const Case cases[] = {
      {{0, 0, 5}, {1, 2, 1}, false},              // straight ahead
      {{3.09f, 0, 5.14f}, {0.1f, 2, 0.1f}, false},  // thin, just outside the fan (31 degrees)
      {{2.91f, 0, 5.25f}, {0.1f, 2, 0.1f}, false},  // thin, just inside its edge (29 degrees)
      {{2.82f, 0, 5.3f}, {0.05f, 2, 0.05f}, false}, // thin, in the gap before the last ray
      {{0.105f, 0, 6}, {0.05f, 2, 0.05f}, false},   // thin, between two rays
      {{5, 0, -1}, {1, 2, 1}, false},        // beside, within reach
      {{0, 0, -3}, {1, 2, 1}, false},        // behind
      {{0, 0, 0.3f}, {1, 2, 1}, false},      // on top of the cone
      {{0, 0, 6}, {1, 2, 1}, true},          // behind the wall
      {{3.4f, 0, 6}, {1, 2, 1}, true},       // beside the wall
  };
  for (const Case& c : cases) {
    TestWorld tw;
    Cone drawn = MakeCone(tw, 60, 2, 8);
    Cone hidden = MakeCone(tw, 60, 2, 8, 0, /*drawn=*/false);
    Block(tw, "Player", engine::Layers::kPlayer, c.player, c.size);
    Block(tw, "Other", engine::Layers::kPlayer, {-20, 0, 0}, {1, 2, 1});  // far off: not near
    if (c.wall) Block(tw, "Wall", engine::Layers::kWall, {0, 0, 4}, {2, 2, 0.2f});
    tw.Step(2);
    EXPECT_EQ(hidden.scan->IsHitPlayer(), drawn.scan->IsHitPlayer()) << c.player.x << "," << c.player.z;
  }
}

TEST(VisionCone, TheConeStaysWorldAlignedUnderATurningHolder) {
  TestWorld tw;
  Cone cone = MakeCone(tw, 60, 2, 4, 40);
  tw.Step();
  // Vertices are world offsets: the cone object must not turn them again.
  const engine::Quat world = cone.fov->transform().rotation();
  EXPECT_NEAR(std::fabs(glm::dot(world, engine::Quat(1, 0, 0, 0))), 1, 1e-4);
  EXPECT_NEAR(cone.fov->transform().localEulerAngles().y, std::remainder(-40.0f, 360.0f) + 360, 1e-3);
}

TEST(VisionCone, TheScanLinePaintsOnlyOnAChangeOfState) {
  TestWorld tw;
  Cone cone = MakeCone(tw, 60, 2, 4);
  tw.log().Clear();
  cone.scan->ChangeToNormalState();
  EXPECT_EQ(Said(tw.log(), "ChangeToNormalState"), 0) << "already normal";
  cone.scan->ChangeToWarningState();
  cone.scan->ChangeToWarningState();
  EXPECT_EQ(Said(tw.log(), "ChangeToWarningState"), 1);
  EXPECT_FALSE(cone.scan->isNormalState);
  EXPECT_EQ(cone.renderer->material.GetColor(game::ScanLine::BaseColor), cone.scan->warningColor);
  cone.scan->ChangeToNormalState();
  cone.scan->ChangeToNormalState();
  EXPECT_EQ(Said(tw.log(), "ChangeToNormalState"), 1);
  EXPECT_EQ(cone.renderer->material.GetColor(game::ScanLine::BaseColor), cone.scan->normalColor);
  // The other cones keep their own colour.
  Cone other = MakeCone(tw, 60, 2, 4);
  EXPECT_NE(other.renderer->material.GetColor(game::ScanLine::BaseColor), cone.scan->warningColor);
}

// --- patrol paths ---------------------------------------------------------------------------

TEST(PatrolPathQueries, NodesNearestAndNextWithBadIndices) {
  TestWorld tw;
  engine::SceneObject* pathGo = tw->CreateObjectInactive("Path");
  for (const Vec3& n : {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(4, 0, 3)})
    tw.Create("Node", &pathGo->transform())->transform().SetPosition(n);
  auto* path = pathGo->AddComponent<game::PatrolPath>();
  pathGo->SetActive(true);
  ASSERT_EQ(path->NodeCount(), 3);

  EXPECT_EQ(path->GetPositionOfPathNode(2), Vec3(4, 0, 3));
  for (int bad : {-1, 3}) {
    EXPECT_EQ(path->GetPositionOfPathNode(bad), Vec3(0));
    EXPECT_EQ(path->GetDistanceToNode(Vec3(0), bad), -1);
  }
  EXPECT_FLOAT_EQ(path->GetDistanceToNode(Vec3(4, 0, 0), 2), 3);
  EXPECT_EQ(path->GetClosetPathNodeIndex(Vec3(3.9f, 0, 2)), 2);
  EXPECT_EQ(path->GetClosetPathNodeIndex(Vec3(2, 0, 0)), 0) << "the lowest among equals";
  EXPECT_EQ(path->GetNextNodeIndex(0), 1);
  EXPECT_EQ(path->GetNextNodeIndex(2), 0);
  path->isLoop = false;
  EXPECT_EQ(path->GetNextNodeIndex(2), 0) << "the walk always loops";
  EXPECT_FLOAT_EQ(path->GetTotalDistance(), 7) << "not back to the first node";

  // A node destroyed later reads as missing.
  tw->Destroy(path->pathList[1].Get());
  tw.Step();
  EXPECT_EQ(path->GetDistanceToNode(Vec3(0), 1), -1);
  EXPECT_EQ(path->GetClosetPathNodeIndex(Vec3(4, 0, 0)), 2);

  // An empty path answers 0 and never divides by its length.
  engine::SceneObject* emptyGo = tw.Create("Empty");
  auto* empty = emptyGo->AddComponent<game::PatrolPath>();
  EXPECT_EQ(empty->GetNextNodeIndex(0), 0);
  EXPECT_EQ(empty->GetClosetPathNodeIndex(Vec3(1)), 0);
}
