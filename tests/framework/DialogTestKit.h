/*
 * Supplies dialogs that write down each lifecycle step they pass through, so a test can compare
 * the whole order of opening and closing. A test calls LoadPackage, adjusts the hooks of a dialog
 * class if needed, opens the dialog and reads the steps with TakeCalls. Recording sits between the
 * real dialog base and the small classes at the end: it records a step, then hands on to the base
 * or to a hook. Steps and hooks belong to the current session.
 */
#pragma once

// Dialog classes that record their steps, and the small package their content comes from.

#include <functional>
#include <string>
#include <vector>

#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "ui/UI.h"

namespace dialogkit {

// The steps recorded in the current session (each test has its own).
inline std::vector<std::string>& Calls() {
  // A local type gives the list its own entry in the session, which is looked up by type.
  struct Steps {
    std::vector<std::string> list;
  };
  return Orvane::Session::Current().Get<Steps>().list;
}
inline std::vector<std::string> TakeCalls() {
  // Copied before the clear, because Calls() returns a reference to the list itself.
  auto out = Calls();
  Calls().clear();
  return out;
}

// Root 1080 x 1920; the 500 x 400 panel sits centred at (290, 760), its okButton centre at
// (540, 1090), its frame's close button centre at (740, 790).
inline constexpr const char* kPackage = R"({
  "name": "DialogTest",
  "images": [ { "name": "box", "size": [100, 100], "color": "#FF888888" } ],
  "components": [
    { "name": "Btn", "kind": "button", "size": [100, 60],
      "children": [ { "type": "image", "name": "bg", "src": "box", "size": [100, 60] } ] },
    { "name": "Frame", "size": [500, 400], "opaque": false,
      "children": [ { "type": "component", "name": "closeButton", "src": "Btn", "pos": [400, 0] } ] },
    { "name": "Panel", "size": [500, 400],
      "children": [
        { "type": "image", "name": "bg", "src": "box", "size": [500, 400] },
        { "type": "component", "name": "frame", "src": "Frame" },
        { "type": "component", "name": "okButton", "src": "Btn", "pos": [200, 300] },
        { "type": "text", "name": "title", "size": [300, 50], "text": "common_title" }
      ] },
    { "name": "Closable", "size": [500, 400],
      "children": [ { "type": "component", "name": "closeButton", "src": "Btn", "pos": [0, 0] } ] }
  ]
})";

inline void LoadPackage() {
  // Skipped when the package is already present, so each test can call it without knowing what ran
  // before.
  if (ui::Package::GetByName("DialogTest") == nullptr) ui::Package::AddPackageFromText(kPackage, "DialogTest.json");
}

// Read while the dialog opens, so it has to be filled in before that. Callbacks left empty are
// skipped.
struct Hooks {
  std::string pkg = "DialogTest";
  std::string res = "Panel";
  Orvane::SDialog::FixMode mode = Orvane::SDialog::FixMode::Center;
  float clickInterval = 0.f;
  std::function<void(Orvane::SDialog&)> onEnter;
  std::function<void(const Orvane::Args&)> onInitData;
};

// The hooks are a static member of a template, so each dialog class has its own set: changing
// those of DialogA leaves DialogB alone.
template <class Self, class Base>
class Recording : public Base {
 public:
  // Set by a test for its own session only.
  static inline Orvane::SessionValue<Hooks> hooks;
  int okClicks = 0;
  Orvane::Args args;
  ui::Graph* layer() const { return this->modalLayer(); }

 protected:
  // Called before the base method in each override, so steps that the base triggers in turn appear
  // after the one that caused them.
  void Rec(const char* step) { Calls().push_back(this->name() + "." + step); }
  void InitData(const Orvane::Args& a) override {
    Rec("InitData");
    args = a;
    if (hooks->onInitData) hooks->onInitData(a);
  }
  void ShowModelLayer() override {
    Rec("ShowModelLayer");
    Base::ShowModelLayer();
  }
  // Takes the content from the hooks instead of a fixed resource, which lets one class stand for
  // several layouts.
  void OnInit() override {
    Rec("OnInit");
    this->SetContentWith(hooks->pkg, hooks->res, hooks->mode);
  }
  void DoShowAnimation() override {
    Rec("DoShowAnimation");
    Base::DoShowAnimation();
  }
  void OnShowAnimationFinish() override {
    Rec("OnShowAnimationFinish");
    Base::OnShowAnimationFinish();
  }
  void OnEnter() override {
    Rec("OnEnter");
    if (hooks->onEnter) hooks->onEnter(*this);
  }
  void InitTouchListener() override {
    Rec("InitTouchListener");
    // Of the layouts in kPackage, only "Panel" has an okButton to bind.
    if (hooks->res == "Panel")
      this->AddButtonClick(
          "okButton", [this] { ++okClicks; }, hooks->clickInterval);
  }
  void OnClose() override { Rec("OnClose"); }
  void DoHideAnimation() override {
    Rec("DoHideAnimation");
    Base::DoHideAnimation();
  }
  void RemoveModalLayer() override {
    Rec("RemoveModalLayer");
    Base::RemoveModalLayer();
  }
  void OnCloseAnimationFinish() override {
    Rec("OnCloseAnimationFinish");
    Base::OnCloseAnimationFinish();
  }
  void OnExit() override { Rec("OnExit"); }
  // Records and does nothing more, so a touch beside the dialog shows up as a step without any
  // further effect from this method.
  void OnTouchModalLayer() override { Rec("OnTouchModalLayer"); }
};

class DialogA : public Recording<DialogA, Orvane::SDialogX<DialogA>> {};
class DialogB : public Recording<DialogB, Orvane::SDialogX<DialogB>> {};
class DialogC : public Recording<DialogC, Orvane::SDialogX<DialogC>> {};

}  // namespace dialogkit
