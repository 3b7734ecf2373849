#pragma once

// The test panels of test builds: a full-screen dialog holding one list of text lines,
// buttons, inputs and switches with which a tester reads feature state and sets it at once.
// Every panel class derives from TestPanel and only names its package and appends its rows
// in AddRows; the list, the keyed lines, the per-frame refresh and the components come from
// here. Outside test mode a panel builds no rows, and the screens' test buttons stay hidden
// and open nothing (TestPanelOpener).

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SDialog.h"
#include "framework/SDialogManager.h"
#include "framework/Session.h"
#include "ui/List.h"
#include "ui/Ref.h"
#include "ui/Text.h"
#include "ui/Types.h"
#include "ui/Widgets.h"

class TestPanel : public Orvane::SDialog {
 public:
  using TextFunc = std::function<std::string()>;

  // The panel's components, authored in its package.
  static constexpr const char* kPanel = "测试界面弹窗";
  static constexpr const char* kLine = "测试分类";
  static constexpr const char* kButton = "测试按钮";
  static constexpr const char* kInput = "测试按钮输入";
  static constexpr const char* kSwitch = "测试按钮开关";

  const std::string& pkgName() const { return _pkgName; }
  ui::List* listView() const { return _listView.get(); }

  // A static line.
  ui::Label* AddLine(const std::string& title);
  // A line redrawn every frame from `value`; a keyed line can be given a second text
  // (ShowOtherInfo), drawn under the first. A later line with the same key takes the key.
  ui::Label* AddLine(TextFunc value, std::optional<std::string> key = std::nullopt);
  void ShowOtherInfo(const std::string& key, TextFunc other);
  ui::Button* AddTestBtn(const std::string& title, std::function<void()> callback = nullptr, bool autoClose = false);
  // The caller attaches the input's handlers (submit, focus lost).
  ui::TextInput* AddTestInput(const std::string& prompt);
  // Starts off; each click flips it and calls `callback` with the new state.
  ui::Button* AddSwitchBtn(const std::string& title, std::function<void(bool)> callback);

  // The colour of what a tester types: a green dark enough to read on the white field.
  static constexpr ui::Color kInputColor{0.05f, 0.45f, 0.12f, 1.f};

 protected:
  explicit TestPanel(std::string pkgName) : _pkgName(std::move(pkgName)) {}

  // Appends the panel's rows in order; runs on entering, in test mode only.
  virtual void AddRows() = 0;

  void OnInit() override;
  void OnEnter() final;
  void OnExit() override {}
  void InitTouchListener() override {}
  void OnUpdate(float dt) override;

 private:
  struct LineEntry {
    TextFunc func;
    TextFunc other;
    ui::Ref<ui::Label> lable;
  };

  ui::Object* Make(const char* component) const;
  ui::Label* MakeLine(const std::string& title);
  void Append(ui::Object* row);

  std::string _pkgName;
  ui::Ref<ui::List> _listView;
  std::map<std::string, LineEntry> _lines;
  std::vector<std::function<void()>> _actions;
};

// A panel with the one-call openers of SDialogX (T is the panel class itself).
template <class T>
class TestPanelX : public TestPanel {
 public:
  static T* OpenDialog(const Orvane::Args& args = {}) { return Orvane::SDialogManager::instance().OpenDialog<T>(args); }
  static bool isShowing() { return Orvane::SDialogManager::instance().HasDialog<T>(); }

 protected:
  using TestPanel::TestPanel;
};

// Whether a screen's test button shows and what it opens. Each screen calls Bind when it is
// entered.
struct TestPanelOpener {
  enum class Rule {
    // Shown exactly in test mode and not after the redeem panel hid the test buttons.
    Hideable,
    // Shown exactly in test mode, whatever was hidden.
    TestModeOnly,
    // Left as authored outside test mode (and then opens nothing); shown in test mode.
    AuthoredOutsideTestMode,
  };
  // Shows or hides `button` by `rule` and binds its click to `open`, which runs only while
  // test mode is on. Nothing for a missing button.
  static void Bind(Orvane::SDialog& screen, ui::Object* button, std::function<void()> open, Rule rule);
  static bool Visible(Rule rule, bool authoredVisible);
};

// The skin-chip operations the test panels call. Each is a session value the skin chips
// fill; until then a row that calls one does nothing.
struct SkinChipTestOps {
  // Opens the layout-5 skin-chip reward dialog without arguments.
  static inline Orvane::SessionValue<std::function<void()>> OpenRewardDialogV5{nullptr};
  // Sets every skin to that share of its target (layout 5: the universal chips).
  static inline Orvane::SessionValue<std::function<void(double)>> SetRewardChipProgressAll{nullptr};
  static inline Orvane::SessionValue<std::function<void()>> ClearData{nullptr};
  // Moves every skin's video-claim time that many seconds earlier.
  static inline Orvane::SessionValue<std::function<void(int)>> AllCoolingTime{nullptr};
};
