/*
 * Connects the consent dialog's buttons and links: each button runs its callback first, if one is
 * set, and then closes the dialog.
 */
#include "game/LoadingPrivacyDialog.h"

#include <any>
#include <string>

#include "game/LoadingScene.h"
#include "ui/Text.h"

void LoadingPrivacyDialog::OnInit() { SetContentWith("loading", "确认界面", FixMode::Center); }

void LoadingPrivacyDialog::InitTouchListener() {
  AddButtonClick("bg.btnClose", [this] {
    if (onCloseEnter) onCloseEnter();
    Close();
  });
  AddButtonClick("m_btnNo", [this] {
    if (onCancelEnter) onCancelEnter();
    Close();
  });
  AddButtonClick("m_btnYes", [this] {
    if (onConfirmEnter) onConfirmEnter();
    Close();
  });
  if (ui::Component* content = contentPane()) {
    if (auto* text = dynamic_cast<ui::RichTextField*>(content->GetChild("content"))) {
      text->onClickLink().Add([](ui::EventContext& ev) {
        // The pointer form of any_cast gives null when the event carries no string, so such a
        // click is ignored.
        if (const auto* tag = std::any_cast<std::string>(&ev.data)) LoadingScene::OnClickLink(*tag);
      });
    }
  }
}
