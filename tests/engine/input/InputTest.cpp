/*
 * Drives the engine's input service through a test world and checks what a frame, a listener and
 * the per-frame queries each see. Commands are queued or scheduled first and take effect at the
 * next Step, in order, so each test queues, steps, then asserts. Listeners hear of the commands
 * that were applied, while refused ones, such as a second press of a held id, leave no trace. A
 * touch that ends stays readable for the frame in which it ended and is gone after the next Step.
 * The script tests feed the same path from text, parsed directly or loaded from a file.
 */
#include "engine/input/Input.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::InputCommand;
using engine::InputCommandType;

// Records, in each Update, what the frame saw: input reaches the frame before any update.
struct Probe : engine::Component {
  std::vector<std::string> seen;
  void Update() override {
    auto& in = world().Service<engine::Input>();
    for (int i = 0; i < in.touchCount(); ++i) {
      const auto& t = in.GetTouch(i);
      // The position is cut to a whole number, which is exact for the coordinates used here and
      // keeps the expected strings simple.
      seen.push_back("f" + std::to_string(world().time().frameCount()) + " touch " + std::to_string(t.id) + " phase " +
                     std::to_string(static_cast<int>(t.phase)) + " at " + std::to_string(static_cast<int>(t.position.x)));
    }
    // Checked after the touch loop, so the escape entry comes last in its frame even when the key
    // was queued between two touches.
    if (in.GetKeyDown(engine::Key::Escape)) seen.push_back("f" + std::to_string(world().time().frameCount()) + " escape");
  }
};

// Keeps a copy of each command in the order it is announced, so the size of the list also shows
// which commands were refused.
struct Recorder : engine::IInputListener {
  std::vector<InputCommand> got;
  void OnInputCommand(const InputCommand& c) override { got.push_back(c); }
};

TEST(Input, CommandsReachTheFrameInQueueOrder) {
  testing_support::TestWorld tw;
  auto& input = tw->Service<engine::Input>();
  Recorder rec;
  input.AddListener(&rec);
  auto* probe = tw.Create("Probe")->AddComponent<Probe>();

  input.Queue(InputCommand::Down(3, {10, 0}));
  // Moving in the frame of the press changes the position but not the phase: the probe sees touch
  // 3 once, still in phase 0, at 20 and not at 10.
  input.Queue(InputCommand::Move(3, {20, 0}));
  input.Queue(InputCommand::KeyPress(engine::Key::Escape));
  input.Queue(InputCommand::Down(7, {50, 0}));
  tw.Step();
  ASSERT_EQ(rec.got.size(), 4u);
  EXPECT_EQ(rec.got[0].type, InputCommandType::TouchDown);
  EXPECT_EQ(rec.got[1].type, InputCommandType::TouchMove);
  EXPECT_EQ(rec.got[2].type, InputCommandType::KeyDown);
  EXPECT_EQ(rec.got[3].touchId, 7);

  input.Queue(InputCommand::Up(3, {25, 0}));
  tw.Step();
  // This second step has no input. It shows touch 3 gone after its one frame in phase 3, while the
  // held touch 7 stays in phase 2.
  tw.Step();
  EXPECT_EQ(probe->seen, (std::vector<std::string>{
                             "f1 touch 3 phase 0 at 20", "f1 touch 7 phase 0 at 50", "f1 escape",
                             "f2 touch 3 phase 3 at 25", "f2 touch 7 phase 2 at 50",
                             "f3 touch 7 phase 2 at 50"}));
  // The recorder is declared after the world and so destroyed before it; it has to be unregistered
  // while both still exist.
  input.RemoveListener(&rec);
}

TEST(Input, MultiTouchOffFollowsOneTouchAtATime) {
  testing_support::TestWorld tw;
  auto& input = tw->Service<engine::Input>();
  // The switch is a queued command too, so it must come before the presses it is meant to limit.
  input.Queue(InputCommand::MultiTouch(false));
  input.Queue(InputCommand::Down(0, {1, 1}));
  input.Queue(InputCommand::Down(1, {2, 2}));
  input.Queue(InputCommand::Move(1, {3, 3}));
  tw.Step();
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).id, 0);
  EXPECT_EQ(input.appliedThisFrame().size(), 2u);  // the switch and the first touch
  // Touch 0 ends in this frame and leaves in the next, so the final count of 2 is touches 1 and 2
  // alone.
  input.Queue(InputCommand::Up(0, {1, 1}));
  input.Queue(InputCommand::MultiTouch(true));
  tw.Step();
  input.Queue(InputCommand::Down(1, {2, 2}));
  input.Queue(InputCommand::Down(2, {4, 4}));
  tw.Step();
  EXPECT_EQ(input.touchCount(), 2);
}

TEST(Input, ScriptsScheduleCommandsByTimeAndReportBadLines) {
  std::vector<std::string> errors;
  auto cmds = engine::InputScript::Parse(
      "# a tap, then a key\n"
      "0.10 up 0 5 6\n"
      "0.05 down 0 5 6   # after sorting this comes first\n"
      "0.2 key down Escape\n"
      "0.2 jump 1 2 3\n"
      "x down 0 1 1\n"
      "0.3 multitouch off\n",
      &errors);
  // Seven lines give four commands: the comment yields nothing, and "jump" and the time "x" are
  // each reported without stopping the parse.
  ASSERT_EQ(cmds.size(), 4u);
  EXPECT_EQ(cmds[0].command.type, InputCommandType::TouchDown);
  EXPECT_EQ(cmds[1].command.type, InputCommandType::TouchUp);
  EXPECT_EQ(cmds[2].command.key, engine::Key::Escape);
  EXPECT_FALSE(cmds[3].command.flag);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("line 5:", 0), 0u);

  testing_support::TestWorld tw;  // 60 fps frames
  auto& input = tw->Service<engine::Input>();
  input.Schedule(cmds);
  // Three frames of 1/60 s reach 0.05. The later checks fall at 6, 12 and 18 frames, just when
  // 0.10, 0.2 and 0.3 are due, because an ended touch or a key press shows for one frame only.
  tw.Step(3);  // t = 0.05
  EXPECT_EQ(input.touchCount(), 1);
  tw.Step(3);  // t = 0.10: up
  EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
  tw.Step(6);
  EXPECT_TRUE(input.GetKeyDown(engine::Key::Escape));
  tw.Step(6);
  EXPECT_FALSE(input.multiTouchEnabled());
  EXPECT_EQ(input.pendingCount(), 0u);
}

}  // namespace

// Devices hand a released touch's id to the next press (the mouse is always 0): a tap that
// starts again in the frame the last one ended is a new touch, not a duplicate.
TEST(Input, ATouchIdEndedThisFrameCanGoDownAgain) {
  testing_support::TestWorld tw;
  auto& input = tw->Service<engine::Input>();
  Recorder rec;
  input.AddListener(&rec);
  input.Queue(InputCommand::Down(0, {10, 0}));
  input.Queue(InputCommand::Up(0, {10, 0}));
  input.Queue(InputCommand::Down(0, {40, 0}));
  tw.Step();
  ASSERT_EQ(rec.got.size(), 3u);
  EXPECT_EQ(rec.got[2].type, InputCommandType::TouchDown);
  // Stops the test here if the touch is missing, since the next lines read through the pointer.
  ASSERT_NE(input.FindTouch(0), nullptr);
  EXPECT_EQ(input.FindTouch(0)->phase, engine::TouchPhase::Began);
  EXPECT_EQ(input.FindTouch(0)->position.x, 40);

  input.Queue(InputCommand::Down(0, {50, 0}));  // still down: a duplicate
  input.Queue(InputCommand::Up(0, {45, 0}));
  tw.Step();
  // Three commands from the first frame plus the release: the repeated press was not announced.
  ASSERT_EQ(rec.got.size(), 4u);
  EXPECT_EQ(rec.got[3].type, InputCommandType::TouchUp);
  EXPECT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.FindTouch(0)->phase, engine::TouchPhase::Ended);
  input.RemoveListener(&rec);
}

TEST(Input, AScriptFileWithAByteOrderMarkReadsItsFirstLineAndAFolderIsRefused) {
  testing_support::TempDir dir;
  {
    // The inner scope closes the stream, so the text is on disk before it is loaded. Binary mode
    // writes the bytes unchanged.
    std::ofstream f(dir.File("tap.txt"), std::ios::binary);
    // The literal is split because a hex escape takes in every hex digit that follows, and the 0
    // of "0.5" would become part of the last byte.
    f << "\xEF\xBB\xBF" "0.5 down 0 384 640\n0.6 up 0 384 640\n";
  }
  std::vector<engine::TimedInputCommand> cmds;
  testing_support::LogCapture log;
  ASSERT_TRUE(engine::InputScript::LoadFile(dir.File("tap.txt"), cmds));
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].command.type, InputCommandType::TouchDown);
  EXPECT_EQ(log.Errors(), 0);

  EXPECT_FALSE(engine::InputScript::LoadFile(dir.path(), cmds));
  EXPECT_TRUE(log.ContainsError("is a folder"));
  EXPECT_FALSE(engine::InputScript::LoadFile(dir.File("missing.txt"), cmds));
}

// Touches that never lift (a script that only presses) stay findable, each command finding
// its own among thousands, and they still leave when they end.
TEST(Input, ThousandsOfHeldTouchesEachAnswerToTheirOwnCommands) {
  testing_support::TestWorld tw;
  auto& input = tw->Service<engine::Input>();
  // Each touch starts at an x equal to its id, so a position later tells whether the right touch
  // was found.
  for (int id = 0; id < 3000; ++id) input.Queue(InputCommand::Down(id, {static_cast<float>(id), 0}));
  tw.Step();
  input.Queue(InputCommand::Move(1234, {7, 7}));
  input.Queue(InputCommand::Up(2999, {1, 1}));
  input.Queue(InputCommand::Down(5, {9, 9}));  // a duplicate
  tw.Step();
  EXPECT_EQ(input.touchCount(), 3000);
  EXPECT_EQ(input.FindTouch(1234)->phase, engine::TouchPhase::Moved);
  EXPECT_EQ(input.FindTouch(1234)->position.x, 7);
  EXPECT_EQ(input.FindTouch(2999)->phase, engine::TouchPhase::Ended);
  // Still 5, not 9: the duplicate press did not move the held touch.
  EXPECT_EQ(input.FindTouch(5)->position.x, 5);
  input.Queue(InputCommand::Up(0, {0, 0}));
  tw.Step();
  EXPECT_EQ(input.touchCount(), 2999);  // 2999 has left, 0 ends in this frame
  EXPECT_EQ(input.FindTouch(2999), nullptr);
  EXPECT_EQ(input.FindTouch(0)->phase, engine::TouchPhase::Ended);
  tw.Step();
  EXPECT_EQ(input.touchCount(), 2998);
  // Touch 0 was first in the list. With it gone the others have moved up in order, and the lookups
  // by id below must still find 1234.
  EXPECT_EQ(input.GetTouch(0).id, 1);
  EXPECT_EQ(input.FindTouch(1234)->phase, engine::TouchPhase::Stationary);
  input.Queue(InputCommand::Move(1234, {8, 8}));
  tw.Step();
  EXPECT_EQ(input.FindTouch(1234)->position.x, 8);
}
