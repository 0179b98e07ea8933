/*
 * Turns queued and timed commands into per-frame touch and key state, and parses text scripts into
 * such timed commands. Queue and Schedule only store; the Input phase ages last frame's state,
 * moves due scheduled commands into the queue and applies the lot in order. touches_ holds the
 * touches themselves, while down_ and ended_ map ids to indices in it, so the three must change
 * together. Commands that take effect are recorded in applied_ and passed to the listeners.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
// Indexed by the key's numeric value, so the order must follow the Key enum. A list that is too
// short would leave empty names at its end.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Left", "Right", "Up", "Down", "LeftShift", "RightShift",
    "LeftControl", "RightControl", "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
}  // namespace

Key KeyFromName(std::string_view name) {
  // Starts at 1, so the text "None" is treated like any unknown name; both answer Key::None.
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::None;
}

std::string_view KeyName(Key key) {
  auto i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

Input::Input(World& world) : world_(world) { world.Subscribe(Phase::Input, this); }

void Input::Queue(const InputCommand& command) { queue_.push_back(command); }

void Input::Schedule(const TimedInputCommand& command) {
  // Searches only the part not yet played, so a late command cannot land before scheduledNext_ and
  // be missed. The upper bound puts it after others of the same time, keeping the order in which
  // they were scheduled.
  auto it = std::upper_bound(scheduled_.begin() + static_cast<std::ptrdiff_t>(scheduledNext_), scheduled_.end(), command.at,
                             [](double t, const TimedInputCommand& c) { return t < c.at; });
  scheduled_.insert(it, command);
}

void Input::Schedule(const std::vector<TimedInputCommand>& commands) {
  for (auto& c : commands) Schedule(c);
}

// The result points into touches_, so it must not be kept past the next change to that list.
const Touch* Input::FindTouch(int id) const {
  // A touch that ended this frame may share its id with one that went down after it.
  if (auto it = down_.find(id); it != down_.end()) return &touches_[it->second];
  if (auto it = ended_.find(id); it != ended_.end()) return &touches_[it->second];
  return nullptr;
}

void Input::AddListener(IInputListener* listener) {
  // Adding a listener twice has no effect, so it hears each command once.
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void Input::RemoveListener(IInputListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void Input::OnPhase(Phase phase, float) {
  if (phase != Phase::Input) return;
  // Last frame's ended touches leave; the rest stand still until a command moves them.
  if (!ended_.empty()) {
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    ended_.clear();
    // Erasing shifted the later touches, so their indices are written anew: with an ended touch at
    // 0 and a held one at 1, the held one is now at 0. The survivors are all still down, so no ids
    // are added.
    for (size_t i = 0; i < touches_.size(); ++i) down_[touches_[i].id] = i;
  }
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0);
  }
  // Down and up flags last one frame, while keys_ keeps the held state.
  std::fill(std::begin(keysDown_), std::end(keysDown_), false);
  std::fill(std::begin(keysUp_), std::end(keysUp_), false);
  applied_.clear();

  const double now = world_.time().unscaledTime();
  // The small tolerance keeps clock rounding from pushing a command into the next frame. Due
  // commands join behind those queued directly, which therefore apply first.
  while (scheduledNext_ < scheduled_.size() && scheduled_[scheduledNext_].at <= now + 1e-9)
    queue_.push_back(scheduled_[scheduledNext_++].command);
  if (scheduledNext_ == scheduled_.size()) {
    // Played entries stay in the list until all are through, then both list and index reset
    // together.
    scheduled_.clear();
    scheduledNext_ = 0;
  }
  // A listener may queue more commands while these are applied: those wait for next frame.
  working_.swap(queue_);
  for (auto& c : working_) Apply(c);
  // Must be empty before the next swap, or the applied commands would return as the queue and run
  // again.
  working_.clear();
}

// An early return marks a command without effect: it reaches neither applied_ nor the listeners.
void Input::Apply(const InputCommand& c) {
  switch (c.type) {
    case InputCommandType::TouchDown: {
      if (down_.count(c.touchId)) return;  // already down: a duplicate from the device
      // With multi-touch off, a second finger is ignored while one is held. Its later moves and
      // release are dropped too, as its id is not in down_.
      if (!multiTouch_ && !down_.empty()) return;
      Touch t;
      t.id = c.touchId;
      t.position = t.startPosition = c.position;
      t.phase = TouchPhase::Began;
      // The size before the push is the index the new touch is about to get, so this has to come
      // first.
      down_.emplace(c.touchId, touches_.size());
      touches_.push_back(t);
      break;
    }
    case InputCommandType::TouchMove:
    case InputCommandType::TouchUp:
    case InputCommandType::TouchCancel: {
      auto held = down_.find(c.touchId);
      if (held == down_.end()) return;  // a touch we ignored or never saw
      Touch* t = &touches_[held->second];
      // Adds up over the frame, before the position is overwritten: moves from x 10 to 13 and then
      // 18 give 3 + 5 = 8. A release adds its last step as well.
      t->deltaPosition += c.position - t->position;
      t->position = c.position;
      if (c.type == InputCommandType::TouchMove) {
        // A touch that began this frame stays Began even if it moves, so its start is not hidden.
        if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        break;
      }
      t->phase = c.type == InputCommandType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      // The ended touch remains in touches_ until the next Input phase, which keeps the other
      // indices valid. The index is copied before the erase, which invalidates held.
      ended_[c.touchId] = held->second;
      down_.erase(held);
      break;
    }
    case InputCommandType::KeyDown: {
      auto k = static_cast<int>(c.key);
      if (keys_[k]) return;  // key repeat
      keys_[k] = keysDown_[k] = true;
      break;
    }
    case InputCommandType::KeyUp: {
      auto k = static_cast<int>(c.key);
      if (!keys_[k]) return;
      keys_[k] = false;
      // keysDown_ is left alone, so a tap within one frame shows both flags with the key no longer
      // held.
      keysUp_[k] = true;
      break;
    }
    case InputCommandType::SetMultiTouch:
      // Switching it off affects new touches only; those already held carry on.
      multiTouch_ = c.flag;
      break;
  }
  // The comparison relies on the touch types standing up to TouchCancel in the enum, ahead of the
  // others. The pointer follows the first touch in the list, including its release, since ended
  // touches are still there.
  if (c.type <= InputCommandType::TouchCancel && !touches_.empty()) {
    if (c.touchId == touches_.front().id) pointer_ = c.position;
  }
  applied_.push_back(c);
  // Loops by index because a listener may add another during the call, which could invalidate
  // iterators.
  for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnInputCommand(c);
}

std::vector<TimedInputCommand> InputScript::Parse(std::string_view text, std::vector<std::string>* errors) {
  std::vector<TimedInputCommand> out;
  // Editors on some systems begin a UTF-8 file with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::istringstream in{std::string(text)};
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (errors) errors->push_back("line " + std::to_string(lineNo) + ": " + why);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // Cuts the comment before parsing; a line left blank has no time and is skipped without an
    // error.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string timeText, verb;
    if (!(ls >> timeText)) continue;
    TimedInputCommand tc;
    try {
      size_t used = 0;
      tc.at = std::stod(timeText, &used);
      // Text left over, as in "1.5s", is refused. The negated comparison rejects NaN along with
      // negative times.
      if (used != timeText.size() || !(tc.at >= 0)) throw std::invalid_argument("time");
    } catch (const std::exception&) {
      fail("bad time '" + timeText + "'");
      continue;
    }
    if (!(ls >> verb)) {
      fail("missing command");
      continue;
    }
    if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel") {
      int id;
      float x, y;
      if (!(ls >> id >> x >> y)) {
        fail("expected <id> <x> <y>");
        continue;
      }
      Vec2 p(x, y);
      tc.command = verb == "down"   ? InputCommand::Down(id, p)
                   : verb == "move" ? InputCommand::Move(id, p)
                   : verb == "up"   ? InputCommand::Up(id, p)
                                    : InputCommand::Cancel(id, p);
    } else if (verb == "key") {
      std::string dir, name;
      ls >> dir >> name;
      Key k = KeyFromName(name);
      // A missing word leaves its string empty and ends up here as well.
      if ((dir != "down" && dir != "up") || k == Key::None) {
        fail("expected key down|up <KeyName>");
        continue;
      }
      tc.command = dir == "down" ? InputCommand::KeyPress(k) : InputCommand::KeyRelease(k);
    } else if (verb == "multitouch") {
      std::string v;
      ls >> v;
      if (v != "on" && v != "off") {
        fail("expected multitouch on|off");
        continue;
      }
      tc.command = InputCommand::MultiTouch(v == "on");
    } else {
      fail("unknown command '" + verb + "'");
      continue;
    }
    std::string extra;
    if (ls >> extra) {
      fail("unexpected '" + extra + "'");
      continue;
    }
    out.push_back(tc);
  }
  // Lines may come in any time order. The stable sort keeps file order for equal times, so a down
  // and an up at the same moment do not swap.
  std::stable_sort(out.begin(), out.end(), [](const TimedInputCommand& a, const TimedInputCommand& b) { return a.at < b.at; });
  return out;
}

bool InputScript::LoadFile(const std::string& file, std::vector<TimedInputCommand>& out) {
  std::error_code ec;
  // Checked first because some platforms let a folder be opened as a stream. With the error code a
  // missing path does not throw and falls through to the read error.
  if (std::filesystem::is_directory(file, ec)) {
    Log::Error("input script '{}' is a folder, not a file", file);
    return false;
  }
  std::ifstream f(file, std::ios::binary);
  std::stringstream ss;
  if (f) ss << f.rdbuf();
  // An empty file passes: copying nothing sets the fail state on ss, not on f, and the result is
  // an empty list.
  if (!f) {
    Log::Error("input script '{}' cannot be read", file);
    return false;
  }
  std::vector<std::string> errors;
  out = Parse(ss.str(), &errors);
  for (auto& e : errors) Log::Error("input script '{}' {}", file, e);
  // Bad lines are logged and left out, yet the load still succeeds with the rest. When the file
  // cannot be read, out keeps its old content.
  return true;
}

}  // namespace engine
