/*
 * Each late update turns this transform to the camera and moves it onto followTrans, if set.
 */
#include "game/ui/hud/world/FaceCamera.h"

namespace game {

static const bool kFaceCameraReg = engine::RegisterComponent<FaceCamera>("FaceCamera");

void FaceCamera::Start() { mainCamera_.Get(world()); }

void FaceCamera::LateUpdate() { FaceAndFollow(transform(), mainCamera_.Get(world()), followTrans.Get(), 0); }

}  // namespace game
