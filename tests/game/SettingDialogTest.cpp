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
#include "ui/List.h"
#include "ui/Stage.h"

namespace {

using testsupport::RoadStage;

// Opens the settings page in a running game stage and works it as a player would, by taps on its
// children, or picks languages through the combo box directly. The outcome is then read from
// several sides: the page's controllers and texts, the audio, vibration and language managers, the
// stored preferences and the captured log. A test calls Open first, and the pointer it gets back
// is good only until the closed dialog has been let go.
struct SettingsTest : ::testing::Test {
  void SetUp() override { game.OpenMain(); }
  SettingDialog* Open() {
    SettingDialog* d = SettingDialog::OpenDialog();
    game.Run(0.7f);  // show animation
    return d;
  }
  static std::string Page(const ui::Controller* c) {
    // A controller with no selected page gives an empty string, which equals neither "On" nor
    // "Off", so the comparison fails instead of reading through null.
    const std::string* page = c->selectedPage();
    return page != nullptr ? *page : std::string();
  }
  void Tap(SettingDialog* d, const char* path) { testsupport::TapChild(game.input(), d->contentPane(), path); }

  // Declared ahead of the stage: members are built in this order and destroyed in reverse, so test
  // mode spans the stage's whole life.
  testsupport::TestModeOn testMode;  // the tracking lines these tests read are debug lines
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
  // Only the presence of the three codes is checked, so this list need not follow the order of the
  // taps.
  for (const char* code : {"eventName:c_index--espands:eb_key1,8#", "eventName:c_index--espands:eb_key1,7#",
                           "eventName:c_index--espands:eb_key1,9#"}) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, code)) << code;
  }
  engine::Preferences& prefs = game.engine->Prefs();
  // The fallback 1 would be returned for a missing key, so only a stored 0 passes.
  EXPECT_EQ(prefs.GetInt(SAudioManager::S_PREF_MUSIC_OPEN, 1), 0);
  EXPECT_EQ(prefs.GetInt(SAudioManager::S_PREF_SOUND_OPEN, 1), 0);
  EXPECT_EQ(prefs.GetInt(SVibrationManager::S_PREF_VIBRATION_OPEN, 1), 0);
  // A second tap has to bring the switch back, on the page and in the manager alike.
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
  // Chosen on the box itself, without going through the list; the next test makes the same choice
  // by a tap.
  combo->ChooseItem(1);
  EXPECT_EQ(Orvane::LanguageMgr::curLanguageKey(), "fr");
  // A change made elsewhere is shown in the box.
  Orvane::LanguageMgr::SetCurLanguageKey("ar");
  EXPECT_EQ(combo->value(), "ar");
}

// The box opens its list at a tap, each language in its own name; choosing one applies it
// at once and stores it, a tap beside the list closes it and changes nothing.
TEST_F(SettingsTest, TheLanguageBoxOpensAListAndChoosingALanguageAppliesIt) {
  SettingDialog* d = Open();
  ui::ComboBox* combo = d->languageComboBox.get();
  // Looks the list up afresh on each call, because the test opens and closes it several times;
  // null means that no list is open.
  auto shownList = [&]() -> ui::List* {
    ui::Component* drop = d->languageList.get();
    return drop != nullptr ? dynamic_cast<ui::List*>(drop->GetChild("list")) : nullptr;
  };
  auto names = [](ui::List* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->numItems(); ++i) out.push_back(list->GetChildAt(i)->text());
    return out;
  };
  ASSERT_EQ(shownList(), nullptr);
  testsupport::TapCentre(game.input(), combo);
  ui::List* list = shownList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(names(list), (std::vector<std::string>{"English", "Français", "العربية"}));
  EXPECT_EQ(list->selectedIndex(), 0);
  // The list lies under the box, inside the page.
  const ui::Vec2 box = combo->LocalToGlobal({0.f, combo->height()});
  // The box's lower left corner and the list's upper left one are both taken to global
  // coordinates, as the two objects need not share a parent.
  const ui::Vec2 top = list->LocalToGlobal({0.f, 0.f});
  EXPECT_NEAR(top.x, box.x, 0.5f);
  EXPECT_NEAR(top.y, box.y, 0.5f);
  EXPECT_LE(list->LocalToGlobal({list->width(), list->height()}).y, ui::Root::inst()->height());

  // Beside the list: closed, nothing changed.
  game.input().TapStage(combo->LocalToGlobal({0.f, -200.f}));
  // The tap went 200 units above the box's top edge, while the list hangs below the box.
  EXPECT_EQ(shownList(), nullptr);
  EXPECT_EQ(Orvane::LanguageMgr::curLanguageKey(), "en");

  // A text of the page behind the list, used to see that the choice reaches a page that is already
  // open.
  auto* title = dynamic_cast<ui::TextField*>(d->contentPane()->GetChildByPath("node.title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Settings");
  testsupport::TapCentre(game.input(), combo);
  ASSERT_NE(shownList(), nullptr);
  testsupport::TapCentre(game.input(), shownList()->GetChildAt(1));
  EXPECT_EQ(shownList(), nullptr);
  EXPECT_EQ(Orvane::LanguageMgr::curLanguageKey(), "fr");
  EXPECT_EQ(combo->text(), "Français");
  EXPECT_EQ(title->text(), "Paramètres");
  // Read with an empty fallback, so a choice that was applied but not stored fails here.
  EXPECT_EQ(game.engine->Prefs().GetString(Orvane::LanguageMgr::SaveKey, ""), "fr");

  // Reopened, it marks the language now in use, still in the languages' own names.
  testsupport::TapCentre(game.input(), combo);
  ASSERT_NE(shownList(), nullptr);
  EXPECT_EQ(shownList()->selectedIndex(), 1);
  EXPECT_EQ(names(shownList()), (std::vector<std::string>{"English", "Français", "العربية"}));
}

TEST_F(SettingsTest, LongLinkTextsShrinkTogetherAndShortOnesGetTheirSizeBack) {
  SettingDialog* d = Open();
  ui::TextField* privacy = d->privacyText.get();
  ui::TextField* terms = d->termsText.get();
  const float basic = static_cast<float>(d->basicFontSize);
  ASSERT_GT(basic, 0.f);
  // Precondition of the test: the English texts fit the shared width together, so they start at
  // the basic size.
  ASSERT_LT(privacy->textWidth() + terms->textWidth(), SettingDialog::kLinkTextsWidth);
  EXPECT_EQ(privacy->textFormat().size, basic);

  d->languageComboBox->ChooseItem(1);  // French: longer texts
  ASSERT_EQ(privacy->text(), "Politique de confidentialité");
  // Measure both at the basic size, as the refit does.
  privacy->SetFontSize(basic);
  // The language change has already refitted both texts; their sum at a reduced size would give
  // the wrong ratio below.
  terms->SetFontSize(basic);
  const float sum = privacy->textWidth() + terms->textWidth();
  ASSERT_GE(sum, SettingDialog::kLinkTextsWidth);
  d->RefitLinkTexts();
  // With a basic size of 30 and texts 1.3 times as wide as the limit, 30 / 1.3 is 23.08, rounded
  // up to 24, less 5 gives 19. A sum exactly at the limit already counts as too long and costs the
  // 5.
  const float expected = std::ceil(SettingDialog::kLinkTextsWidth / sum * basic) - 5.f;
  EXPECT_EQ(privacy->textFormat().size, expected);
  EXPECT_EQ(terms->textFormat().size, expected);

  // Back to English: the refit must start from the basic size, not from the reduced one, or the
  // texts would stay small.
  d->languageComboBox->ChooseItem(0);
  EXPECT_EQ(privacy->textFormat().size, basic);
  EXPECT_EQ(terms->textFormat().size, basic);
}

TEST_F(SettingsTest, ALanguageChangeAfterClosingReachesNoDialog) {
  SettingDialog* d = Open();
  d->Close();
  game.Run(0.5f);
  game.Frames(2);
  // An assert, since with the dialog still registered the language change below would not test
  // what happens after closing.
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
  // The button needs test mode on and the hide flag off; either one alone decides against it.
  for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
    Orvane::Util::IsTestMode = c.testMode;
    SettingDialog::HideTestBtn = c.hide;
    int opened = 0;
    // The callback counts into a local of this round, so it is replaced in each round before the
    // page opens.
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
  // The last callback refers to a counter that no longer exists, so it must not stay in the
  // static.
  SettingDialog::OpenBlindboxTestMode = nullptr;
}

}  // namespace
