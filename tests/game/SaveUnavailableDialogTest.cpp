// The notice at the window when the data folder cannot be written.
#include "game/SaveUnavailableDialog.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/LanguageMgr.h"
#include "support/RoadStage.h"
#include "support/ScreenTaps.h"
#include "ui/Text.h"
#include "ui/UI.h"

namespace {

TEST(SaveUnavailableDialog, NamesTheFolderInEveryLanguageAndBothButtonsClose) {
  testsupport::RoadStage game;
  game.OpenMain();
  // A path is shown as it is, even one that is also a text key of the table.
  const std::string folders[] = {"/home/player/.local/share/brainteaser", "common_ok"};
  for (const char* language : {"en", "fr", "ar"}) {
    Orvane::LanguageMgr::SetCurLanguageKey(language);
    for (const char* button : {"btnConfirm", "n0.btnClose"}) {
      for (const std::string& folder : folders) {
        SaveUnavailableDialog* d = SaveUnavailableDialog::OpenDialog(folder);
        ASSERT_NE(d, nullptr);
        game.Run(0.5f);  // show animation
        ui::Component* content = d->contentPane();
        auto* path = dynamic_cast<ui::TextField*>(content->GetChild("savePath"));
        auto* title = dynamic_cast<ui::TextField*>(content->GetChild("saveTitle"));
        auto* text = dynamic_cast<ui::TextField*>(content->GetChild("saveText"));
        ASSERT_NE(path, nullptr);
        ASSERT_NE(title, nullptr);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(path->displayText(), folder) << language;
        EXPECT_EQ(title->displayText(), Orvane::LanguageMgr::GetLanguageText("save_unavailable_title"));
        EXPECT_FALSE(title->displayText().empty());
        EXPECT_EQ(text->displayText(), Orvane::LanguageMgr::GetLanguageText("save_unavailable_text"));
        // The dialog sits inside the screen.
        const ui::Object* root = ui::Root::inst();
        EXPECT_GE(content->x(), 0.f);
        EXPECT_LE(content->x() + content->width(), root->width());
        EXPECT_GE(content->y(), 0.f);
        EXPECT_LE(content->y() + content->height(), root->height());
        testsupport::TapChild(game.input(), content, button);
        game.Run(0.5f);
        EXPECT_FALSE(SaveUnavailableDialog::isShowing()) << language << " " << button;
      }
    }
  }
}

}  // namespace
