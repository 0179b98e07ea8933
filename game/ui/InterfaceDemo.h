#pragma once
// Drives the interface demo scene: its buttons open a dialog, a tip, resource tips and a
// burst; on start it shows one dialog and one tip so that a first look finds them.
#include "engine/core/FieldRegistry.h"

namespace game {

class InterfaceDemo : public engine::Component {
 public:
  bool showOnStart = true;
  void Awake() override;
  void Start() override;
  static void Fields(engine::FieldList<InterfaceDemo>& f) { f.Field("showOnStart", &InterfaceDemo::showOnStart); }
};

}  // namespace game
