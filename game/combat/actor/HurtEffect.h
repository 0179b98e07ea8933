#pragma once
// Makes a character glow when it is hit and pulse when the control time of a taken-over
// body runs low. It drives the emission colour of its main renderer and of any extra ones
// with one material-value block, so materials are never changed. Both sequences run in
// scaled frame time and share `tempTime`.
//
//   hurt->Hurt();            // flash along the hurt gradient
//   hurt->LeaveWarning();    // ever faster pulses until StopLevelWarning()
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/fx/Renderer.h"
#include "game/data/config/ColorGradient.h"

#include <string_view>
#include <vector>

namespace game {

class HurtEffect : public engine::Component {
 public:
  static constexpr std::string_view EmissionColor = "_EmissionColor";
  static constexpr float kFirstPulse = 0.5f;
  static constexpr float kPulseStep = 0.03f;
  static constexpr float kShortestPulse = 0.2f;

  engine::Ref<engine::Renderer> skinMesh;
  std::vector<engine::Ref<engine::Renderer>> extraMeshList;
  ColorGradient hurtColor;
  engine::MaterialValues emissionProperty;  // the one block applied to every renderer
  float hurtDurationTime = 0.1f;
  float tempTime = 0;
  ColorGradient leavingColor;
  bool haveExtraMesh = false;

  virtual void Hurt();
  virtual void StopShow();
  void LeaveWarning();
  void StopLevelWarning();
  void TestHurt() { LeaveWarning(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  static void Fields(engine::FieldList<HurtEffect>& f);

 private:
  void Apply(const engine::Color& c);
  void FlashStep();
  engine::Co CoHurt();
  engine::Co CoWarning();
  engine::SequenceHandle hurtSeq_;
  engine::SequenceHandle warningSeq_;
  uint64_t restartPass_ = ~0ull;  // end-of-frame pass in which the running flash started over
};

}  // namespace game
