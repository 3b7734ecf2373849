/*
 * Builds a scrolling test dialog out of authored components and keeps its dynamic lines current.
 * OnEnter finds the list and then lets the subclass append rows, each made by an Add method that
 * creates a component, checks its kind, fills it in and hands it to the list. Dynamic lines also
 * leave a refresher in `_actions`, which OnUpdate runs in order every frame; keyed ones read their
 * text functions from `_lines`. TestPanelOpener decides whether a screen's test button shows and
 * guards what it opens.
 */
#include "redeem/TestPanel.h"

#include <stdexcept>

#include "framework/Util.h"
#include "redeem/XRedeemTestModeDialog.h"
#include "ui/Controller.h"
#include "ui/Package.h"

namespace {

// Sets the selected flag and the drawn page together, because the click handler of AddSwitchBtn
// works out the next state from the flag while the tester sees the page.
void ShowSwitchPage(ui::Button* button, bool on) {
  button->SetSelected(on);
  if (ui::Controller* c = button->GetController("switch")) c->SetSelectedPage(on ? "on" : "off");
}

}  // namespace

void TestPanel::OnInit() {
  SetContentWith(_pkgName, kPanel, FixMode::Full);
  SetFrameUpdate(true);  // the dynamic lines follow the state every frame
}

void TestPanel::OnEnter() {
  // Leaves the list unset and `_actions` empty, so the per-frame walk has nothing to run.
  if (!Orvane::Util::IsTestMode) return;
  auto* list = contentPane()->GetChild<ui::List>("list");
  if (list == nullptr) {
    throw std::logic_error("TestPanel: ui://" + _pkgName + "/" + kPanel + " has no list \"list\" (package edited?)");
  }
  // Has to be set before AddRows, since Append throws without a list.
  _listView = list;
  AddRows();
}

void TestPanel::OnUpdate(float dt) {
  SDialog::OnUpdate(dt);
  if (!isOpen()) return;
  // A refresher may close the panel or add rows; walk the ones there are now, by index.
  for (std::size_t i = 0; i < _actions.size() && isOpen(); ++i) _actions[i]();
}

ui::Object* TestPanel::Make(const char* component) const {
  ui::Object* made = ui::Package::CreateObject(_pkgName, component);
  if (made == nullptr) {
    throw std::logic_error("TestPanel: the package \"" + _pkgName + "\" has no component \"" + component +
                           "\" (every panel package authors the five test components)");
  }
  return made;
}

void TestPanel::Append(ui::Object* row) {
  ui::List* list = _listView.get();
  if (list == nullptr) {
    // The row has no parent yet, so it is disposed here before the throw; nothing else would
    // release it.
    row->Dispose();
    throw std::logic_error("TestPanel: a row was added outside AddRows (the list is not there yet)");
  }
  list->AddChild(row);
}

ui::Label* TestPanel::MakeLine(const std::string& title) {
  ui::Object* made = Make(kLine);
  auto* label = dynamic_cast<ui::Label*>(made);
  if (label == nullptr) {
    made->Dispose();
    throw std::logic_error("TestPanel: ui://" + _pkgName + "/" + kLine + " is not a label");
  }
  label->SetTitle(title);
  if (ui::List* list = _listView.get()) label->SetWidth(list->width());
  Append(label);
  return label;
}

ui::Label* TestPanel::AddLine(const std::string& title) { return MakeLine(title); }

ui::Label* TestPanel::AddLine(TextFunc value, std::optional<std::string> key) {
  // Evaluates the text once now, so the line is filled before the first frame update.
  ui::Label* label = MakeLine(value());
  ui::Ref<ui::Label> ref(label);
  if (key) {
    // A repeated key replaces the whole entry, which also drops a second text set for that key
    // earlier.
    _lines[*key] = LineEntry{value, nullptr, ref};
    _actions.emplace_back([this, ref, k = *key] {
      ui::Label* l = ref.get();
      // Looked up on each run rather than captured, so a text given later through ShowOtherInfo
      // appears at the next refresh.
      auto it = _lines.find(k);
      if (l == nullptr || it == _lines.end()) return;
      std::string text = it->second.func();
      // For example, "chips 5" with the second text "target 20" is drawn as two lines, "chips 5"
      // above "target 20".
      if (it->second.other) text.append("\n").append(it->second.other());
      l->SetTitle(text);
    });
  } else {
    _actions.emplace_back([ref, value = std::move(value)] {
      if (ui::Label* l = ref.get()) l->SetTitle(value());
    });
  }
  return label;
}

void TestPanel::ShowOtherInfo(const std::string& key, TextFunc other) {
  auto it = _lines.find(key);
  // An unknown key is ignored, so the keyed line has to be added first.
  if (it != _lines.end()) it->second.other = std::move(other);
}

ui::Button* TestPanel::AddTestBtn(const std::string& title, std::function<void()> callback, bool autoClose) {
  ui::Object* made = Make(kButton);
  auto* button = dynamic_cast<ui::Button*>(made);
  if (button == nullptr) {
    made->Dispose();
    throw std::logic_error("TestPanel: ui://" + _pkgName + "/" + kButton + " is not a button");
  }
  button->SetTitle(title);
  button->onClick().Add([this, callback = std::move(callback), autoClose] {
    if (callback) callback();
    // Closing comes after the callback, which therefore still runs with the panel open.
    if (autoClose) Close();
  });
  Append(button);
  return button;
}

ui::TextInput* TestPanel::AddTestInput(const std::string& prompt) {
  ui::Object* made = Make(kInput);
  auto* com = dynamic_cast<ui::Component*>(made);
  // A component of the wrong kind and one without the input both give null here, so the single
  // check below covers both.
  auto* input = com != nullptr ? com->GetChild<ui::TextInput>("input") : nullptr;
  if (input == nullptr) {
    made->Dispose();
    throw std::logic_error("TestPanel: ui://" + _pkgName + "/" + kInput + " has no text input \"input\"");
  }
  input->SetColor(kInputColor);
  input->SetPromptText(prompt);
  if (ui::List* list = _listView.get()) com->SetWidth(list->width());
  Append(com);
  return input;
}

ui::Button* TestPanel::AddSwitchBtn(const std::string& title, std::function<void(bool)> callback) {
  ui::Object* made = Make(kSwitch);
  auto* button = dynamic_cast<ui::Button*>(made);
  if (button == nullptr || button->GetController("switch") == nullptr) {
    made->Dispose();
    throw std::logic_error("TestPanel: ui://" + _pkgName + "/" + kSwitch +
                           " is not a button with the controller \"switch\" (pages off, on)");
  }
  button->SetTitle(title);
  button->SetMode(ui::ButtonMode::Check);  // holds its selection
  button->SetChangeStateOnClick(false);    // the click handler flips it, once
  // Sets the starting page without calling `callback`; only a click reports a state.
  ShowSwitchPage(button, false);
  ui::Ref<ui::Button> ref(button);
  button->onClick().Add([ref, callback = std::move(callback)] {
    ui::Button* b = ref.get();
    if (b == nullptr) return;
    // The flag still holds the state before the click: an off switch gives true here, is redrawn
    // as on, and the callback receives true.
    const bool on = !b->selected();
    ShowSwitchPage(b, on);
    if (callback) callback(on);
  });
  Append(button);
  return button;
}

// [SECTION] Openers

bool TestPanelOpener::Visible(Rule rule, bool authoredVisible) {
  const bool testMode = Orvane::Util::IsTestMode;
  switch (rule) {
    case Rule::Hideable: return testMode && !XRedeemTestModeDialog::HideTestBtn;
    case Rule::TestModeOnly: return testMode;
    case Rule::AuthoredOutsideTestMode: return testMode || authoredVisible;
  }
  return false;
}

void TestPanelOpener::Bind(Orvane::SDialog& screen, ui::Object* button, std::function<void()> open, Rule rule) {
  if (button == nullptr) return;
  // The button's own visibility is read before it is overwritten, as the AuthoredOutsideTestMode
  // rule needs it.
  button->SetVisible(Visible(rule, button->visible()));
  if (rule == Rule::AuthoredOutsideTestMode && !Orvane::Util::IsTestMode) return;
  screen.AddButtonClick(button, [open = std::move(open)] {
    // Tested again at the click, so a button bound in test mode opens nothing once the mode is
    // off.
    if (Orvane::Util::IsTestMode && open) open();
  });
}
