#pragma once
#include "engine/core/FieldRegistry.h"

namespace engine {

enum class FitMode : uint8_t { Unconstrained, MinSize, PreferredSize };
template <> struct EnumText<FitMode> { static bool Parse(std::string_view, FitMode&); static std::string Name(FitMode); };

// Sizes its own rectangle to what its text or layout group prefers.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;
  void SetLayout();
  void Awake() override;
  void OnDestroy() override;
  static void Fields(FieldList<ContentSizeFitter>& f);

 private:
  bool counted_ = false;
};

}  // namespace engine
