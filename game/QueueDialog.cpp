/*
 * Writes the queue position given at opening into the dialog's text and closes on either button;
 * opened without an argument, it shows position 0.
 */
#include "game/QueueDialog.h"

#include <string>

#include "ui/Text.h"

void QueueDialog::InitData(const Orvane::Args& args) {
  if (!args.empty()) queueIndex = TryGetArgs<int>(args, 0, 0);
}

void QueueDialog::OnInit() { SetContentWith("Main", "弹窗_排队", FixMode::Center); }

void QueueDialog::OnEnter() {
  // A layout without this text field simply shows no number.
  if (auto* text = dynamic_cast<ui::TextField*>(contentPane()->GetChild("queueText"))) {
    text->SetVar("queue", std::to_string(queueIndex));
    text->FlushVars();
  }
}

void QueueDialog::InitTouchListener() {
  AddButtonClick("n0.btnClose", [this] { Close(); });
  AddButtonClick("btnConfirm", [this] { Close(); });
}
