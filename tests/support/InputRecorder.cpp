/*
 * Collects a world's input commands as a listener and turns the touches among them into text, one
 * line per command. Recording runs from construction to destruction, and the world must outlive
 * the recorder because the destructor unregisters through it.
 */
#include "tests/support/InputRecorder.h"

#include <cstdio>
#include <fstream>

namespace testing_support {

InputRecorder::InputRecorder(engine::World& world) : world_(world) {
  world_.Service<engine::Input>().AddListener(this);
}

InputRecorder::~InputRecorder() { world_.Service<engine::Input>().RemoveListener(this); }

void InputRecorder::OnInputCommand(const engine::InputCommand& command) {
  // Unscaled time keeps the moments right when the game slows or pauses its own clock.
  commands_.push_back({world_.time().unscaledTime(), command});
}

std::string InputRecorder::Script(float scale) const {
  std::string out = "# seconds command id x y\n";
  char line[128];
  for (const auto& c : commands_) {
    const char* kind = nullptr;
    switch (c.command.type) {
      case engine::InputCommandType::TouchDown: kind = "down"; break;
      case engine::InputCommandType::TouchMove: kind = "move"; break;
      case engine::InputCommandType::TouchUp: kind = "up"; break;
      case engine::InputCommandType::TouchCancel: kind = "cancel"; break;
      default: break;  // keys and switches are not part of a player's road
    }
    if (!kind) continue;
    // 17 digits bring a double back exactly and 9 a float; x = 100 at scale 1.5 is written as 150.
    std::snprintf(line, sizeof line, "%.17g %s %d %.9g %.9g\n", c.at, kind, c.command.touchId,
                  static_cast<double>(c.command.position.x * scale), static_cast<double>(c.command.position.y * scale));
    out += line;
  }
  return out;
}

bool InputRecorder::Save(const std::string& file, float scale) const {
  std::ofstream f(file);
  // An existing file is overwritten; one that cannot be opened gives false.
  f << Script(scale);
  return static_cast<bool>(f);
}

}  // namespace testing_support
