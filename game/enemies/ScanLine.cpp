/*
 * Passes the enemy's range and angle on to the cone's mesh, reads the sight result back from it,
 * and switches the cone's colour. isNormalState is the shared guard of the two colour changes, so
 * callers may ask for a state every frame.
 */
#include "game/enemies/ScanLine.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/MeshRenderer.h"
#include "game/enemies/FOVMesh.h"

namespace game {

static const bool kScanLineReg = engine::RegisterComponent<ScanLine>("ScanLine");

void ScanLine::Awake() {
  if (const engine::MeshRenderer* r = mr.Get()) mpb = r->material;
}

bool ScanLine::IsHitPlayer() const {
  const FOVMesh* fov = fovMesh.Get();
  return fov && fov->IsHitPlayer;
}

void ScanLine::InitScanLine(float range, int angle) { UpdateScanLine(range, angle); }

void ScanLine::UpdateScanLine(float range, int angle) {
  FOVMesh* fov = fovMesh.Get();
  // Without a mesh the new values are dropped, not kept for later.
  if (!fov) return;
  fov->angle = angle;
  fov->range = range;
  // Comes after both assignments, so the rebuild works from the new angle and range.
  fov->Setup();
}

void ScanLine::ChangeToWarningState() {
  if (!isNormalState) return;
  engine::Log::Info("ChangeToWarningState");
  Paint(warningColor);
  isNormalState = false;
}

void ScanLine::ChangeToNormalState() {
  if (isNormalState) return;
  engine::Log::Info("ChangeToNormalState");
  Paint(normalColor);
  isNormalState = true;
}

void ScanLine::HideScan() { object().SetActive(false); }

void ScanLine::Paint(const engine::Color& c) {
  // mpb takes the colour even when the renderer is gone.
  mpb.SetColor(BaseColor, c);
  if (engine::MeshRenderer* r = mr.Get()) r->material.SetColor(BaseColor, c);
}

}  // namespace game
