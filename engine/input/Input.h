#pragma once
// The input service: the frame applies queued commands first (Phase::Input), in the order
// they were queued, updating the touch and key state and handing each command to the
// listeners (the widget event system) as it is applied.
//
//   auto& input = world.Service<engine::Input>();
//   input.Queue(engine::InputCommand::Down(0, {100, 200}));
//   world.Frame(dt);                      // the touch is down in this frame
//   input.touchCount();  input.GetTouch(0).phase == TouchPhase::Began
#include "engine/core/World.h"
#include "engine/input/InputCommand.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;
  Vec2 position{0};
  Vec2 deltaPosition{0};  // since the previous frame
  Vec2 startPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

// Sees each command as the frame applies it (ignored touches are never passed on).
class IInputListener {
 public:
  virtual ~IInputListener() = default;
  virtual void OnInputCommand(const InputCommand& command) = 0;
};

class Input : public WorldService {
 public:
  explicit Input(World& world);

  // Applied at the start of the next frame, in order.
  void Queue(const InputCommand& command);
  // Commands due at a time (unscaled seconds since the world began); each is applied in the
  // first frame whose time has reached it. Stays sorted by time, ties in queue order.
  void Schedule(const TimedInputCommand& command);
  void Schedule(const std::vector<TimedInputCommand>& commands);
  size_t pendingCount() const { return queue_.size() + scheduled_.size() - scheduledNext_; }

  // Touches down (and those that ended in this frame, with phase Ended/Canceled).
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }
  // The touch down with this id, else the one that ended with it this frame.
  const Touch* FindTouch(int id) const;
  // The first touch's position (the mouse on the desktop); the last one when none is down.
  Vec2 pointerPosition() const { return pointer_; }

  bool GetKey(Key k) const { return keys_[static_cast<int>(k)]; }
  bool GetKeyDown(Key k) const { return keysDown_[static_cast<int>(k)]; }
  bool GetKeyUp(Key k) const { return keysUp_[static_cast<int>(k)]; }

  // With multi-touch off only one touch is followed at a time; others are ignored.
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

  // The commands applied in the last frame, in order (tests read them).
  const std::vector<InputCommand>& appliedThisFrame() const { return applied_; }

  void AddListener(IInputListener* listener);
  void RemoveListener(IInputListener* listener);

  void OnPhase(Phase phase, float dt) override;

 private:
  void Apply(const InputCommand& c);

  World& world_;
  std::vector<InputCommand> queue_, working_, applied_;
  std::vector<TimedInputCommand> scheduled_;
  size_t scheduledNext_ = 0;
  std::vector<Touch> touches_;
  // Where in touches_ each touch that is down is, and each that ended in this frame: a
  // command finds its touch at once however many are held.
  std::unordered_map<int, size_t> down_, ended_;
  std::vector<IInputListener*> listeners_;
  Vec2 pointer_{0};
  bool multiTouch_ = true;
  bool keys_[static_cast<int>(Key::Count)] = {};
  bool keysDown_[static_cast<int>(Key::Count)] = {};
  bool keysUp_[static_cast<int>(Key::Count)] = {};
};

// Input scripts: one command per line, '#' starts a comment; a UTF-8 byte-order mark at the
// start is skipped.
//   <seconds> down|move|up|cancel <id> <x> <y>
//   <seconds> key down|up <KeyName>
//   <seconds> multitouch on|off
class InputScript {
 public:
  // Bad lines are reported in `errors` ("line 3: ...") and skipped.
  static std::vector<TimedInputCommand> Parse(std::string_view text, std::vector<std::string>* errors = nullptr);
  // false (and a logged error) when the file cannot be read or is a folder.
  static bool LoadFile(const std::string& file, std::vector<TimedInputCommand>& out);
};

}  // namespace engine
