#pragma once
// The look and switch shared by the farm's two automation buttons (the sweeper, automatic
// merging): both come with a top level above 4, switch themselves on in their first frame
// and stay on for the visit; below that the button hides.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class FarmAutomationBtn : public engine::Component {
 public:
  static constexpr int kAboveTopLevel = 4;

  engine::Ref<engine::Text> TimeTxt;
  engine::Ref<engine::SceneObject> notActiveGo;
  engine::Ref<engine::SceneObject> activeGo;
  engine::Ref<engine::Button> btn;
  bool isActive = false;

  void Active();
  void NotActive();

  void Start() override;

  template <class T>
  static void AutomationFields(engine::FieldList<T>& f) {
    f.Field("TimeTxt", &T::TimeTxt).Field("notActiveGo", &T::notActiveGo).Field("activeGo", &T::activeGo).Field("btn", &T::btn);
  }

 protected:
  // Takes the automation's target.
  virtual void FindTarget() = 0;
  virtual void SwitchOn() = 0;
  virtual void SwitchOff() = 0;
};

}  // namespace game
