#pragma once
// The vision cone a ScanArea enemy carries: it owns the cone's fan (FOVMesh), answers whether
// the enemy sees the player, and paints the cone in its normal colour while searching and in
// its warning colour while chasing. Each cone is painted on its own renderer's values, so
// enemies share one material.
//
//   scan->InitScanLine(enemy->SearchRange(), enemy->searchAngle);
//   if (scan->IsHitPlayer()) scan->ChangeToWarningState();
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/fx/MeshRenderer.h"
#include "game/enemies/FOVMesh.h"
#include "game/enemies/IScanLine.h"

#include <string_view>

namespace game {

class ScanLine : public engine::Component, public IScanLine {
 public:
  static constexpr std::string_view BaseColor = "_BaseColor";

  engine::Ref<engine::MeshRenderer> mr;  // the cone's renderer
  engine::Color normalColor{1, 1, 1, 0.35f};
  engine::Color warningColor{1, 0.2f, 0.2f, 0.45f};
  engine::Ref<FOVMesh> fovMesh;
  bool isNormalState = true;
  engine::MaterialValues mpb;  // the colour painted on mr

  void Awake() override;

  bool IsHitPlayer() const override;
  // The cone's angle and reach, then its arrays anew.
  void InitScanLine(float range, int angle) override;
  void UpdateScanLine(float range, int angle);
  // Each paints only on a change of state.
  void ChangeToWarningState() override;
  void ChangeToNormalState() override;
  // For enemies that do not search by cone.
  void HideScan();

  static void Fields(engine::FieldList<ScanLine>& f) {
    f.Field("mr", &ScanLine::mr)
        .Field("normalColor", &ScanLine::normalColor)
        .Field("warningColor", &ScanLine::warningColor)
        .Field("fovMesh", &ScanLine::fovMesh);
  }

 private:
  void Paint(const engine::Color& c);
};

}  // namespace game
