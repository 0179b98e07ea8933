#pragma once
// Writes down every input command a world applies, with the moment it was applied, as an
// input script that `gooler --input FILE` replays: a headless run's touches played again in
// the window.
//
//   InputRecorder rec(run->world());
//   ... drive the run ...
//   rec.Save("road.input");
#include "engine/input/Input.h"

#include <string>

namespace testing_support {

class InputRecorder : public engine::IInputListener {
 public:
  explicit InputRecorder(engine::World& world);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Positions are scaled by `scale` (a window of another size than the headless screen).
  std::string Script(float scale = 1) const;
  bool Save(const std::string& file, float scale = 1) const;
  size_t size() const { return commands_.size(); }

  void OnInputCommand(const engine::InputCommand& command) override;

 private:
  engine::World& world_;
  std::vector<engine::TimedInputCommand> commands_;
};

}  // namespace testing_support
