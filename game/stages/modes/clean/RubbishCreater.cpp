/*
 * Fills the area round the spawner once, in Start. Each pass draws a template path, makes the
 * piece, places it through RandomPosition, turns it at random and attaches its score. Every draw
 * comes from the world's one generator, so adding, removing or reordering a draw changes all that
 * follow it.
 */
#include "game/stages/modes/clean/RubbishCreater.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/modes/race/RaceScore.h"

#include <cmath>

namespace game {

static const bool kRubbishCreaterReg = engine::RegisterComponent<RubbishCreater>("RubbishCreater");

void RubbishCreater::Fields(engine::FieldList<RubbishCreater>& f) {
  f.Field("i_Count", &RubbishCreater::i_Count)
      .Field("f_Radius", &RubbishCreater::f_Radius)
      .Field("createrRandom", &RubbishCreater::createrRandom)
      .Field("lis_Rubbishs", &RubbishCreater::lis_Rubbishs);
}

engine::Vec3 RubbishCreater::RandomPosition() {
  engine::Random& r = world().random();
  const float R = f_Radius;
  const engine::Transform& t = transform();
  const engine::Vec3 p = t.position();
  switch (createrRandom) {
    case CreaterRandom::Sphere: {
      engine::Vec3 dir;
      float len2 = 0;
      // Points outside the unit ball are redrawn, since a cube's corners would favour the
      // diagonals. Very short vectors are redrawn too, because the division below would blow up
      // near zero.
      do {
        dir = {r.Range(-1.f, 1.f), r.Range(-1.f, 1.f), r.Range(-1.f, 1.f)};
        len2 = glm::dot(dir, dir);
      } while (len2 > 1 || len2 < 1e-6f);
      // The distance is drawn evenly from 0 to R, so pieces gather toward the centre instead of
      // filling the ball evenly.
      return p + dir / std::sqrt(len2) * r.Range(0.f, R);
    }
    // The offsets run along the spawner's own axes, so the box turns with it. With R = 3 each axis
    // spans -3 to 3.
    case CreaterRandom::Cube: {
      const float a = r.Range(-R, R), b = r.Range(-R, R), c = r.Range(-R, R);
      return p + t.forward() * a + t.up() * b + t.right() * c;
    }
    case CreaterRandom::Plane: {
      const float a = r.Range(-R, R), b = r.Range(-R, R);
      return p + t.forward() * a + t.right() * b;
    }
    case CreaterRandom::Line: return p + t.forward() * r.Range(-R, R);
  }
  return engine::Vec3(0);
}

void RubbishCreater::Start() {
  if (lis_Rubbishs.empty()) return;
  engine::Random& r = world().random();
  for (int i = 0; i < i_Count; ++i) {
    const std::string& path = lis_Rubbishs[static_cast<size_t>(r.Range(0, static_cast<int>(lis_Rubbishs.size())))];
    engine::SceneObject* piece = QuindleUtils::InstantiatePrefab(path);
    // A template that could not be made still uses up its turn; no other is drawn in its place.
    if (!piece) continue;
    piece->SetActive(true);
    piece->transform().SetPosition(RandomPosition());
    // A uniformly random rotation.
    engine::Quat q;
    do {
      q = engine::Quat(r.Range(-1.f, 1.f), r.Range(-1.f, 1.f), r.Range(-1.f, 1.f), r.Range(-1.f, 1.f));
    } while (glm::dot(q, q) > 1 || glm::dot(q, q) < 1e-6f);
    piece->transform().SetRotation(glm::normalize(q));
    piece->AddComponent<RaceScore>()->score = 1;
  }
}

}  // namespace game
