// The settings page: switches that persist, the language combo box, the link texts' fit.
#include "game/SettingDialog.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/Preferences.h"
#include "framework/LanguageMgr.h"
#include "framework/SAudioManager.h"
#include "framework/SDialogManager.h"
#include "framework/SVibrationManager.h"
#include "framework/Util.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Controller.h"

namespace {

using testsupport::RoadStage;

struct SettingsTest : ::testing::Test {
  void SetUp() override { game.OpenMain(); }
  SettingDialog* Open() {
    SettingDialog* d = SettingDialog::OpenDialog();
    game.Run(0.7f);  // show animation
    return d;
  }
  static std::string Page(const ui::Controller* c) {
    const std::string* page = c->selectedPage();
    return page != nullptr ? *page : std::string();
  }
  void Tap(SettingDialog* d, const char* path) { testsupport::TapChild(game.input(), d->contentPane(), path); }

  RoadStage game;
};

TEST_F(SettingsTest, SwitchesFlipTrackAndPersist) {
  SettingDialog* d = Open();
  EXPECT_EQ(Page(d->musicController), "On");
  EXPECT_EQ(Page(d->audioController), "On");
  EXPECT_EQ(Page(d->vibrationController), "On");
  engine::LogCapture log;
  Tap(d, "MusicToggle");
  Tap(d, "AudioToggle");
  Tap(d, "VibrationToggle");
  EXPECT_EQ(Page(d->musicController), "Off");
  EXPECT_EQ(Page(d->audioController), "Off");
  EXPECT_EQ(Page(d->vibrationController), "Off");
  EXPECT_FALSE(SAudioManager::instance()->isMusicOpen());
  EXPECT_FALSE(SAudioManager::instance()->isSoundOpen());
  EXPECT_FALSE(SVibrationManager::instance()->isVibrationOpen());
  for (const char* code : {"eventName:c_index--espands:eb_key1,8#", "eventName:c_index--espands:eb_key1,7#",
                           "eventName:c_index--espands:eb_key1,9#"}) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, code)) << code;
  }
  engine::Preferences& prefs = game.engine->Prefs();
  EXPECT_EQ(prefs.GetInt(SAudioManager::S_PREF_MUSIC_OPEN, 1), 0);
  EXPECT_EQ(prefs.GetInt(SAudioManager::S_PREF_SOUND_OPEN, 1), 0);
  EXPECT_EQ(prefs.GetInt(SVibrationManager::S_PREF_VIBRATION_OPEN, 1), 0);
  Tap(d, "MusicToggle");
  EXPECT_EQ(Page(d->musicController), "On");
  EXPECT_TRUE(SAudioManager::instance()->isMusicOpen());

  Tap(d, "node.btnClose");
  game.Run(0.5f);
  EXPECT_FALSE(Orvane::SDialogManager::instance().HasDialog<SettingDialog>());
}

TEST_F(SettingsTest, TheComboBoxListsTheLanguagesAndChangesTheCurrentOne) {
  SettingDialog* d = Open();
  ui::ComboBox* combo = d->languageComboBox.get();
  EXPECT_EQ(combo->items(), (std::vector<std::string>{"English", "Français", "العربية"}));
  EXPECT_EQ(combo->values(), (std::vector<std::string>{"en", "fr", "ar"}));
  EXPECT_EQ(combo->value(), "en");
  engine::LogCapture log;
  testsupport::TapCentre(game.input(), combo);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "eventName:c_index--espands:eb_key1,10#"));
  combo->ChooseItem(1);
  EXPECT_EQ(Orvane::LanguageMgr::curLanguageKey(), "fr");
  // A change made elsewhere is shown in the box.
  Orvane::LanguageMgr::SetCurLanguageKey("ar");
  EXPECT_EQ(combo->value(), "ar");
}

TEST_F(SettingsTest, LongLinkTextsShrinkTogetherAndShortOnesGetTheirSizeBack) {
  SettingDialog* d = Open();
  ui::TextField* privacy = d->privacyText.get();
  ui::TextField* terms = d->termsText.get();
  const float basic = static_cast<float>(d->basicFontSize);
  ASSERT_GT(basic, 0.f);
  ASSERT_LT(privacy->textWidth() + terms->textWidth(), SettingDialog::kLinkTextsWidth);
  EXPECT_EQ(privacy->textFormat().size, basic);

  d->languageComboBox->ChooseItem(1);  // French: longer texts
  ASSERT_EQ(privacy->text(), "Politique de confidentialité");
  // Measure both at the basic size, as the refit does.
  privacy->SetFontSize(basic);
  terms->SetFontSize(basic);
  const float sum = privacy->textWidth() + terms->textWidth();
  ASSERT_GE(sum, SettingDialog::kLinkTextsWidth);
  d->RefitLinkTexts();
  const float expected = std::ceil(SettingDialog::kLinkTextsWidth / sum * basic) - 5.f;
  EXPECT_EQ(privacy->textFormat().size, expected);
  EXPECT_EQ(terms->textFormat().size, expected);

  d->languageComboBox->ChooseItem(0);
  EXPECT_EQ(privacy->textFormat().size, basic);
  EXPECT_EQ(terms->textFormat().size, basic);
}

TEST_F(SettingsTest, ALanguageChangeAfterClosingReachesNoDialog) {
  SettingDialog* d = Open();
  d->Close();
  game.Run(0.5f);
  game.Frames(2);
  ASSERT_FALSE(Orvane::SDialogManager::instance().HasDialog<SettingDialog>());
  Orvane::LanguageMgr::SetCurLanguageKey("fr");  // the sanitizer tells if it reaches the freed dialog
  EXPECT_EQ(Orvane::LanguageMgr::curLanguageKey(), "fr");
}

TEST_F(SettingsTest, TheTestButtonShowsOnlyInTestBuildsWithoutTheHideFlag) {
  struct Case {
    bool testMode;
    bool hide;
    bool visible;
  };
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    Orvane::Util::IsTestMode = c.testMode;
    SettingDialog::HideTestBtn = c.hide;
    int opened = 0;
    SettingDialog::OpenBlindboxTestMode = [&] { ++opened; };
    SettingDialog* d = Open();
    ui::Object* testBtn = d->contentPane()->GetChild("testBtn");
    EXPECT_EQ(testBtn->visible(), c.visible) << c.testMode << c.hide;
    if (c.visible) {
      Tap(d, "testBtn");
      EXPECT_EQ(opened, 1);
    }
    d->Close();
    game.Run(0.5f);
  }
  SettingDialog::OpenBlindboxTestMode = nullptr;
}

}  // namespace
