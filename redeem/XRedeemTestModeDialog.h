#pragma once

// The redeem test panel: reads and sets the layout version, the numeric configuration, both
// balances, the daily gift, the grades and keys of layout 5, the ad test switches, the skin
// chips and the test game lists. Opened from the test buttons of the redeem homes and the
// skin-chip pages, in test mode only (RedeemScreens::OpenXRedeemTestModeDialog).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/Session.h"
#include "redeem/RedeemConfig.h"
#include "redeem/TestPanel.h"
#include "ui/Ref.h"
#include "ui/Text.h"

class XRedeemTestModeDialog : public TestPanel {
 public:
  XRedeemTestModeDialog();

  // Takes the test buttons off the screens entered from now on: set by the panel's row,
  // never cleared and never stored, so it holds until the game ends.
  static inline Orvane::SessionValue<bool> HideTestBtn{false};

  // The amounts of the balance buttons, in whole units.
  static constexpr float kAmounts[] = {0.05f, 0.5f, 10.f, 50.f, 100.f, 500.f, 1000.f, 10000.f, 100000.f, 1000000.f};
  static constexpr int kNumVersions[] = {101, 102, 103, 104, 105, 106, 201, 202, 203};

  // Switches to the numeric configuration "game_core_config_<version>" and ends the game,
  // which starts afresh on it: every stored record and setting is deleted. When that
  // configuration cannot be read, a toast says so and nothing changes.
  static void SetNumVersionAndRestartApp(int testVersion);
  // The same with the configuration's text already read (nothing: it could not be read).
  // True when it switched.
  static bool SwitchNumVersion(int testVersion, const std::optional<std::string>& text);

  // What the inputs accept, the same in every locale: an integer, optionally signed, with
  // blanks around it; an amount in decimal notation ("12.5", "-3", "1e3") whose atoms the
  // wallet can hold. Anything else (a comma, "inf", "nan", 1e300) does not parse.
  static std::optional<int> ParseInteger(std::string_view text);
  static std::optional<std::int64_t> ParseAmountAtoms(std::string_view text);
  // A button amount's atoms: the amount times 10000 in single precision, truncated.
  static std::int64_t ButtonAtoms(float amount);

  // The texts of numbers as the rows show them: the shortest decimal form, a button's amount
  // written out in full.
  static std::string ShortestText(float value);
  static std::string ShortestText(double value);

  ui::TextInput* gameListInput() const { return _gameListInput.get(); }

  // The balance rows of one kind (its line, amount buttons, clear button and input) and the
  // ad switch rows, for the panels that repeat them.
  static void AddBalanceRows(TestPanel& panel, GameOutType type);
  static void AddAdRows(TestPanel& panel);

 protected:
  void AddRows() override;

 private:
  void AddVersionRows();
  void AddNumVersionRows();
  void AddFeatureRows();
  void AddSkinChipRows();
  void AddGameListRows();
  void AddKeyRows();

  int _numVersion = 0, _numSubVersion = 0, _numMinSubVersion = 0;
  ui::Ref<ui::TextInput> _gameListInput;
};
