#include "game/SaveUnavailableDialog.h"

#include "ui/Text.h"

void SaveUnavailableDialog::InitData(const Orvane::Args& args) {
  if (!args.empty()) folder = TryGetArgs<std::string>(args, 0, std::string());
}

void SaveUnavailableDialog::OnInit() { SetContentWith("Main", "弹窗_无法存档", FixMode::Center); }

void SaveUnavailableDialog::OnEnter() {
  // A path is shown as it is, never looked up in the language table.
  if (auto* path = dynamic_cast<ui::TextField*>(contentPane()->GetChild("savePath"))) path->SetText(folder);
}

void SaveUnavailableDialog::InitTouchListener() {
  AddButtonClick("n0.btnClose", [this] { Close(); });
  AddButtonClick("btnConfirm", [this] { Close(); });
}
