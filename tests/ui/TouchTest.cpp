/*
 * Builds small trees of boxes on a fresh stage and checks which object a touch reaches and in what
 * order handlers hear about it. Tests either ask HitTest directly or send taps and separate begin,
 * move and end calls, which go through hit testing and then bubble from the object found up to the
 * root. Handlers append to a local list, so one comparison checks order, count and absence
 * together. Boxes default to the root as parent, and the positions of nested ones are relative to
 * their parent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace {

using TouchTest = UiTest;

TEST_F(TouchTest, HitTestingFollowsDrawingOrderAndSkipsWhatCannotTakeTouches) {
  auto* under = Box("under", 0, 0, 200, 200);
  auto* over = Box("over", 50, 50, 100, 100);
  auto* ordered = Box("ordered", 140, 140, 60, 60);
  ordered->SetSortingOrder(5);
  root->SetChildIndex(ordered, 0);  // drawn last anyway because of its order

  EXPECT_EQ(stage->HitTest({60, 60}), over);
  // The point (145, 145) lies inside all three boxes, so only the sorting order decides; child
  // index 0 alone would put this box at the bottom.
  EXPECT_EQ(stage->HitTest({145, 145}), ordered);
  EXPECT_EQ(stage->HitTest({10, 10}), under);
  EXPECT_EQ(stage->HitTest({500, 500}), root);

  over->SetVisible(false);
  EXPECT_EQ(stage->HitTest({60, 60}), under);
  over->SetVisible(true);
  over->SetTouchable(false);
  EXPECT_EQ(stage->HitTest({60, 60}), under);
  over->SetTouchable(true);

  // A component that is not opaque takes a touch only where a child does.
  over->SetOpaque(false);
  EXPECT_EQ(stage->HitTest({60, 60}), under);
  auto* knob = Box("knob", 0, 0, 20, 20, over);  // global (50, 50)..(70, 70)
  EXPECT_EQ(stage->HitTest({60, 60}), knob);
  EXPECT_EQ(stage->HitTest({100, 100}), under);

  // An untouchable component shuts out its whole subtree.
  over->SetTouchable(false);
  EXPECT_EQ(stage->HitTest({60, 60}), under);

  under->Dispose();
  EXPECT_EQ(stage->HitTest({10, 10}), root);
}

// The pivot in the middle keeps the centre at (150, 150) while the half size grows from 50 to 100,
// so (55, 55) is hit only when the scale is applied.
TEST_F(TouchTest, HitTestingRespectsScaleAndPagesOfControllers) {
  auto* panel = Box("panel", 100, 100, 100, 100);
  panel->SetPivot(0.5f, 0.5f);
  panel->SetScale(2, 2);  // covers (50, 50)..(250, 250)
  EXPECT_EQ(stage->HitTest({55, 55}), panel);
  EXPECT_EQ(stage->HitTest({45, 45}), root);

  ui::Controller* c = panel->AddController("c1", {"a", "b"});
  auto* onB = Box("onB", 0, 0, 100, 100, panel);
  onB->SetDisplayPages("c1", {"b"});
  // The controller starts on page "a", where the child is hidden and must not take touches;
  // switching the page is enough to make it the target.
  EXPECT_EQ(stage->HitTest({100, 100}), panel);
  c->SetSelectedPage("b");
  EXPECT_EQ(stage->HitTest({100, 100}), onB);
}

// Records every handler call as "object:kind".
struct Recorder {
  std::vector<std::string> calls;
  // Adds the plain handler before the one with a context, so a recorded "ctx" before "plain"
  // proves that the kind of handler outranks the order of adding. The name is copied into the
  // handlers, while the recorder is held by address and must outlive the taps.
  void Watch(ui::Object* o, const char* type = ui::Events::Click) {
    const std::string name = o->name();
    o->On(type).Add([this, name] { calls.push_back(name + ":plain"); });
    o->On(type).Add([this, name](ui::EventContext& ctx) {
      calls.push_back(name + ":ctx");
      EXPECT_EQ(ctx.sender->name(), name);
    });
  }
};

TEST_F(TouchTest, ClickBubblesWithContextHandlersFirstInTheOrderAdded) {
  auto* dialog = Box("dialog", 0, 0, 400, 400);
  auto* button = Box("button", 10, 10, 100, 50, dialog);
  Recorder rec;
  rec.Watch(button);
  rec.Watch(dialog);
  button->onClick().Add([&rec](ui::EventContext& ctx) {
    rec.calls.push_back("button:ctx2");
    // The event carries stage coordinates: inside the button this point would be x = 10.
    EXPECT_EQ(ctx.inputEvent->x, 20.f);
  });
  root->onClick().Add([&rec] { rec.calls.push_back("root:plain"); });

  stage->Tap(20, 20);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"button:ctx", "button:ctx2", "button:plain", "dialog:ctx",
                                                 "dialog:plain", "root:plain"}));
}

// The stopping handler runs first, yet the handlers added to the button after it still run; only
// the climb to the dialog and the root is cut off.
TEST_F(TouchTest, StopPropagationFinishesTheCurrentObjectOnly) {
  auto* dialog = Box("dialog", 0, 0, 400, 400);
  auto* button = Box("button", 10, 10, 100, 50, dialog);
  Recorder rec;
  button->onClick().Add([](ui::EventContext& ctx) { ctx.StopPropagation(); });
  rec.Watch(button);
  rec.Watch(dialog);
  stage->Tap(20, 20);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"button:ctx", "button:plain"}));
}

// Disposing the dialog takes the frame and the button with it in the middle of the dispatch. The
// button's remaining handlers and those of the frame and dialog are then skipped, but the root is
// still alive and gets its click and one touch end.
TEST_F(TouchTest, CloseButtonDisposingItsDialogDuringTheClick) {
  auto* dialog = Box("dialog", 0, 0, 400, 400);
  auto* frame = Box("frame", 0, 0, 400, 400, dialog);
  auto* close = Box("closeButton", 10, 10, 100, 50, frame);
  Recorder rec;
  int laterHandlerOfButton = 0;
  close->onClick().Add([&] {
    rec.calls.push_back("close");
    dialog->Dispose();
    // Still safe to use: the memory lives until the end of the frame.
    EXPECT_TRUE(close->isDisposed());
    // Ending the frame would free objects that the running dispatch still uses, so it is refused
    // here and works once the tap has returned.
    EXPECT_THROW(stage->EndFrame(), std::logic_error);
  });
  close->onClick().Add([&] { ++laterHandlerOfButton; });
  rec.Watch(frame);
  rec.Watch(dialog);
  root->onClick().Add([&rec] { rec.calls.push_back("root"); });
  int touchEnds = 0;
  root->onTouchEnd().Add([&] { ++touchEnds; });

  stage->Tap(20, 20);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"close", "root"}));
  EXPECT_EQ(laterHandlerOfButton, 0);
  EXPECT_EQ(touchEnds, 1);
  stage->EndFrame();
  EXPECT_EQ(stage->pendingFreeCount(), 0u);
  // The next tap reaches what lay behind the dialog.
  stage->Tap(20, 20);
  EXPECT_EQ(rec.calls.back(), "root");
}

TEST_F(TouchTest, HandlerRemovedDuringDispatchIsSkippedAndAddedOneWaits) {
  auto* button = Box("button", 0, 0, 100, 100);
  int second = 0, added = 0;
  int secondId = 0;
  // The id is captured by reference because the second handler is added only after this one. On
  // the second tap this handler removes an id that is already gone and adds another handler, so of
  // the two added by then only the first has run.
  button->onClick().Add([&] {
    button->onClick().Remove(secondId);
    button->onClick().Add([&] { ++added; });
  });
  secondId = button->onClick().Add([&] { ++second; });
  stage->Tap(5, 5);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(added, 0);
  stage->Tap(5, 5);
  EXPECT_EQ(added, 1);
}

// The press lands on one child and the release on its sibling, so neither is clicked; the click
// starts at their common parent.
TEST_F(TouchTest, ClickGoesToWhatIsUnderBothThePressAndTheRelease) {
  auto* list = Box("list", 0, 0, 400, 400);
  auto* a = Box("a", 0, 0, 100, 100, list);
  auto* b = Box("b", 200, 0, 100, 100, list);
  Recorder rec;
  rec.Watch(a);
  rec.Watch(b);
  list->onClick().Add([&rec] { rec.calls.push_back("list"); });

  stage->TouchBegin(0, 10, 10);
  stage->TouchMove(0, 210, 10);
  stage->TouchEnd(0, 210, 10);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"list"}));
}

TEST_F(TouchTest, CapturedTouchSendsMovesAndTheEndToTheCapturer) {
  auto* slider = Box("slider", 0, 0, 100, 20);
  auto* other = Box("other", 0, 100, 100, 100);
  std::vector<std::string> seen;
  slider->onTouchBegin().Add([&](ui::EventContext& ctx) {
    seen.push_back("begin");
    ctx.CaptureTouch();
  });
  slider->onTouchMove().Add([&](ui::EventContext& ctx) {
    seen.push_back("move " + std::to_string(static_cast<int>(ctx.inputEvent->y)));
  });
  slider->onTouchEnd().Add([&] { seen.push_back("end"); });
  slider->onRollOut().Add([&] { seen.push_back("out"); });
  other->onRollOver().Add([&] { seen.push_back("over other"); });
  other->onTouchEnd().Add([&] { seen.push_back("other end"); });

  stage->TouchBegin(3, 10, 10);
  stage->TouchMove(3, 10, 150);
  stage->TouchEnd(3, 10, 150);
  // A move updates the roll-out and roll-over first and then goes to the capturer, even though the
  // finger is far outside it. The end reaches the object under the finger before the capturer.
  EXPECT_EQ(seen, (std::vector<std::string>{"begin", "out", "over other", "move 150", "other end", "end"}));
  EXPECT_FALSE(stage->isTouchActive(3));
}

TEST_F(TouchTest, TouchingAFocusableObjectMovesTheFocus) {
  auto* input = ui::Create<ui::TextInput>();
  input->SetSize(200, 40);
  root->AddChild(input);
  std::vector<std::string> seen;
  input->onFocusIn().Add([&] { seen.push_back("in"); });
  input->onFocusOut().Add([&] { seen.push_back("out"); });
  stage->Tap(10, 10);
  EXPECT_EQ(stage->focus(), input);
  // This tap lands on the root, which does not take the focus, so the input loses it and nothing
  // gains it.
  stage->Tap(500, 500);
  EXPECT_EQ(stage->focus(), nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"in", "out"}));
}

}  // namespace
