#pragma once
// The popup that announces a freed builder; its OK runs the cage's callback, plays "Hide" and
// the popup removes itself at the end of it.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <functional>

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace game {

class GetBuilderPanel : public engine::Component {
 public:
  static constexpr std::string_view kPrefab = "UI/Prefabs/Success/Getbuilder";

  engine::Ref<engine::Button> okButton;
  engine::Ref<engine::Animator> animator;
  std::function<void()> endCallback;

  // Creates the popup under "Common/CanvasTop" with `callback` for its OK. Without the popup
  // (no canvas or template) the callback runs at once, so the stage can still be finished.
  static GetBuilderPanel* ShowNewBuilder(std::function<void()> callback);
  void Show(std::function<void()> callback) { endCallback = std::move(callback); }
  void Close();
  void OnHideEnd();

  void Awake() override;

  static void Fields(engine::FieldList<GetBuilderPanel>& f);
};

}  // namespace game
