/*
 * Checks the input state that a frame sees and the text scripts that describe input events. Events
 * wait in a queue until BeginFrame applies them, so the Input tests feed events, call BeginFrame
 * and then read the state. Presses and releases show for one frame, while held buttons, positions
 * and device state stay. The script tests parse text without playing it: good lines become events,
 * and bad ones are reported with their line number and skipped.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/InputScript.h"
#include "engine/Log.h"

namespace {

using engine::Float2;
using engine::Input;
using engine::InputScript;
using engine::LogCapture;
using engine::LogLevel;
using engine::TouchPhase;

// Compares the three flags together, so an edge that shows when it shouldn't fails the test as
// well.
struct PointerState {
  bool down, held, up;
  friend bool operator==(const PointerState&, const PointerState&) = default;
};

PointerState Pointer(const Input& in) {
  return {in.GetMouseButtonDown(0), in.GetMouseButton(0), in.GetMouseButtonUp(0)};
}

TEST(Input, PointerEdgesLastOneFrameAndNothingShowsBeforeBeginFrame) {
  Input in;
  in.PointerDown({10, 20});
  EXPECT_EQ(Pointer(in), (PointerState{false, false, false}));  // queued, not applied
  in.BeginFrame();
  EXPECT_EQ(Pointer(in), (PointerState{true, true, false}));
  EXPECT_EQ(in.MousePosition(), (Float2{10, 20}));
  in.PointerMove({15, 25});
  in.BeginFrame();
  // The button is still held, but the down edge belonged to the frame before.
  EXPECT_EQ(Pointer(in), (PointerState{false, true, false}));
  EXPECT_EQ(in.MousePosition(), (Float2{15, 25}));
  in.PointerUp({16, 26});
  in.BeginFrame();
  EXPECT_EQ(Pointer(in), (PointerState{false, false, true}));
  // A frame without events clears the up edge and leaves the pointer where it was last seen.
  in.BeginFrame();
  EXPECT_EQ(Pointer(in), (PointerState{false, false, false}));
  EXPECT_EQ(in.MousePosition(), (Float2{16, 26}));

  // A click inside one frame shows both edges.
  in.PointerDown({1, 1});
  in.PointerUp({2, 2});
  in.BeginFrame();
  // Held tells the state after the last event of the frame, so it is false even though the press
  // shows.
  EXPECT_EQ(Pointer(in), (PointerState{true, false, true}));
  // Asking for another button is refused with an exception and not answered with false.
  EXPECT_THROW(in.GetMouseButton(1), std::logic_error);
}

TEST(Input, KeysByNameIgnoringCaseWithEdges) {
  Input in;
  in.KeyDown("Escape");
  in.KeyDown("escape");  // a repeat while held is no new press
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyDown("ESCAPE"));
  EXPECT_TRUE(in.GetKey("Escape"));
  EXPECT_FALSE(in.GetKey("Space"));
  // Nothing new arrives: the down edge goes, the key stays held.
  in.BeginFrame();
  EXPECT_FALSE(in.GetKeyDown("Escape"));
  EXPECT_TRUE(in.GetKey("Escape"));
  in.KeyUp("Escape");
  in.KeyUp("Space");  // never pressed: no edge
  in.BeginFrame();
  EXPECT_TRUE(in.GetKeyUp("Escape"));
  EXPECT_FALSE(in.GetKey("Escape"));
  EXPECT_FALSE(in.GetKeyUp("Space"));
}

TEST(Input, WheelSumsWithinAFrameAndAccelerationAndOrientationStay) {
  Input in;
  in.Wheel({0, 1});
  in.Wheel({0.5f, 2});
  in.SetAcceleration({0, 0, -1});
  in.SetOrientation(engine::DeviceOrientation::LandscapeLeft);
  in.BeginFrame();
  // The two wheel events add up axis by axis: 0 + 0.5 and 1 + 2.
  EXPECT_EQ(in.MouseScrollDelta(), (Float2{0.5f, 3}));
  // The wheel is a change within one frame and falls back to zero, whereas acceleration and
  // orientation are states that last until set again.
  in.BeginFrame();
  EXPECT_EQ(in.MouseScrollDelta(), (Float2{0, 0}));
  EXPECT_EQ(in.Acceleration(), (engine::Float3{0, 0, -1}));
  EXPECT_EQ(in.Orientation(), engine::DeviceOrientation::LandscapeLeft);
}

// Lists the phases in the order of the touches, so one comparison checks both their number and
// their order.
std::vector<TouchPhase> Phases(const Input& in) {
  std::vector<TouchPhase> out;
  for (const auto& t : in.Touches()) out.push_back(t.phase);
  return out;
}

TEST(Input, TouchPhasesAcrossFramesWithDeltas) {
  Input in;
  in.TouchBegan(7, {100, 100});
  in.TouchBegan(3, {500, 500});
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 2);
  EXPECT_EQ(in.GetTouch(0).fingerId, 7);  // in the order they began
  EXPECT_EQ(Phases(in), (std::vector{TouchPhase::Began, TouchPhase::Began}));

  // Two moves in one frame become a single change measured from the last frame: (100, 100) to
  // (120, 95) gives (20, -5). Finger 3 sent nothing and reads as Stationary.
  in.TouchMoved(7, {110, 100});
  in.TouchMoved(7, {120, 95});
  in.BeginFrame();
  EXPECT_EQ(Phases(in), (std::vector{TouchPhase::Moved, TouchPhase::Stationary}));
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Float2{20, -5}));
  EXPECT_EQ(in.GetTouch(0).position, (Float2{120, 95}));

  // A touch that ends is still listed for one frame, with its last movement, and is gone in the
  // next.
  in.TouchEnded(7, {125, 95});
  in.TouchCanceled(3, {500, 500});
  in.BeginFrame();
  EXPECT_EQ(Phases(in), (std::vector{TouchPhase::Ended, TouchPhase::Canceled}));
  EXPECT_EQ(in.GetTouch(0).deltaPosition, (Float2{5, 0}));
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
  // With no touches left, index 0 is already out of range and throws.
  EXPECT_THROW(in.GetTouch(0), std::logic_error);
}

// A touch shows one phase per frame, so the end of a quick tap waits for the second frame and the
// next tap of the same finger for the third.
TEST(Input, ATapWithinOneFrameStillShowsBeganThenEnded) {
  Input in;
  in.TouchBegan(1, {10, 10});
  in.TouchMoved(1, {12, 10});
  in.TouchEnded(1, {12, 10});
  in.TouchBegan(1, {50, 50});  // the same finger taps again
  in.BeginFrame();
  ASSERT_EQ(in.TouchCount(), 1);
  EXPECT_EQ(in.GetTouch(0).phase, TouchPhase::Began);
  // The move is folded into the Began frame, which therefore shows (12, 10) and not the starting
  // point.
  EXPECT_EQ(in.GetTouch(0).position, (Float2{12, 10}));
  in.BeginFrame();
  EXPECT_EQ(Phases(in), (std::vector{TouchPhase::Ended}));
  in.BeginFrame();
  EXPECT_EQ(Phases(in), (std::vector{TouchPhase::Began}));
  EXPECT_EQ(in.GetTouch(0).position, (Float2{50, 50}));
  // The events that were held back have all been used up.
  EXPECT_EQ(in.PendingEvents(), 0u);
}

TEST(Input, TouchEventsForAFingerThatIsNotDownAreIgnoredWithAWarning) {
  // Made before the events are fed, so that both warnings are caught.
  LogCapture log;
  Input in;
  in.TouchMoved(4, {1, 1});
  in.TouchEnded(4, {1, 1});
  in.BeginFrame();
  EXPECT_EQ(in.TouchCount(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(InputScript, ParsesEveryActionAndSkipsBadLinesWithTheirNumbers) {
  LogCapture log;
  // Times may repeat, as 2.5 and 3 do, but may not go back. Comments and blank lines are skipped
  // without an error, yet they count towards the line numbers.
  const char* text =
      "# a comment, then a blank line\n"
      "\n"
      "0.50 down 540 960\n"
      "0.60 move 600 960   # trailing comment\n"
      "0.60 jump 1 2\n"  // line 5: unknown action
      "0.70 up 600 960\n"
      "0.80 down 540\n"   // line 7: missing y
      "0.40 key Space\n"  // line 8: goes back in time
      "1.00 key Escape\n"
      "abc down 1 1\n"  // line 10: no time
      "1.5 touch began 2 10 20\n"
      "1.6 touch pressed 2 10 20\n"  // line 12: bad phase
      "2.0 accel 0 0 -1\n"
      "2.0 accel 0 nan -1\n"  // line 14: not finite
      "2.5 orientation Portrait\n"
      "2.5 wheel 0 -3\n"
      "3 keydown LeftShift\r\n"
      "3 keyup LeftShift\n";
  InputScript script = InputScript::Parse(text, "test.input");
  std::vector<int> badLines;
  for (const auto& e : script.errors) badLines.push_back(e.line);
  EXPECT_EQ(badLines, (std::vector{5, 7, 8, 10, 12, 14}));
  // Of 18 lines, one is a comment, one is blank and six are bad, which leaves ten.
  EXPECT_EQ(script.events.size(), 10u);
  // Errors are both collected in the script and logged, one for each bad line.
  EXPECT_EQ(log.Count(LogLevel::Error), 6u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "test.input:5: unknown action \"jump\"; line skipped"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "test.input:7: expected \"<time> down <x> <y>\""));
  EXPECT_EQ(script.events.back().key, "LeftShift");
  // An event remembers the line it came from, here the last line of the text.
  EXPECT_EQ(script.events.back().line, 18);
}

}  // namespace

namespace {

using engine::DeviceOrientation;
using engine::InputScriptEvent;

TEST(InputScript, StandInLinesForMovingTheDevice) {
  LogCapture log;
  // The three good lines come first; the five after them each break one rule, and none of them may
  // leave an event behind.
  const InputScript script = InputScript::Parse(
      "0 shake\n"
      "0 turn LandscapeLeft\n"
      "0 tilt -20 10.5\n"
      "1 shake now\n"      // line 4: no arguments
      "1 turn Unknown\n"   // line 5: a device is never turned to unknown
      "1 turn Sideways\n"  // line 6
      "1 tilt 20\n"        // line 7: both angles
      "1 tilt 100 0\n",    // line 8: past a quarter turn
      "stand.input");
  // An ASSERT, because the lines below index into the events and must not run if some are missing.
  ASSERT_EQ(script.events.size(), 3u);
  EXPECT_EQ(script.events[0].op, InputScriptEvent::Op::Shake);
  EXPECT_EQ(script.events[1].op, InputScriptEvent::Op::Turn);
  EXPECT_EQ(script.events[1].orientation, DeviceOrientation::LandscapeLeft);
  EXPECT_EQ(script.events[2].op, InputScriptEvent::Op::Tilt);
  EXPECT_EQ(script.events[2].x, -20.f);
  EXPECT_EQ(script.events[2].y, 10.5f);
  std::vector<int> badLines;
  for (const auto& e : script.errors) badLines.push_back(e.line);
  EXPECT_EQ(badLines, (std::vector{4, 5, 6, 7, 8}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "stand.input:4: expected \"<time> shake\""));
  // The message goes on to list the names that are accepted; matching the first is enough here.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "stand.input:5: unknown orientation \"Unknown\" (Portrait,"));
}

}  // namespace
