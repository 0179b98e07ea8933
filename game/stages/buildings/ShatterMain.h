#pragma once
// A group of fragments of a broken building. Each fragment knocked loose costs the group a
// life; once it has lost 60 % of them, everything left flies apart. Loose fragments can leave
// those above them without support, so a loss re-tests the group's supports a moment later.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

#include <vector>

namespace game {

class Building;
class ShatterPart;

class ShatterMain : public engine::Component {
 public:
  static constexpr float kBreakShare = 0.4f;          // of totalLife left: the group flies apart
  static constexpr float kSupportCheckDelay = 0.1f;   // scaled seconds after a loss

  int life = 100;
  int totalLife = 100;
  std::vector<engine::Ref<ShatterPart>> shatterParts;
  engine::Ref<Building> building;  // none under an EaseBreakBuilding
  bool isBroken = false;

  void Start() override;

  void LifeDown();
  // LifeDown without the support test that follows.
  void LifeDownOnly();
  // Every fragment falls, once.
  void Broken();
  void CheckIndependent();
  void RemovePart(ShatterPart* part);

  static void Fields(engine::FieldList<ShatterMain>&) {}

 private:
  engine::Co CoCheckIndependent();
  void LoseLife();
  bool started_ = false;
};

}  // namespace game
