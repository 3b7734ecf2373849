#pragma once

// Shows the player's place in a queue (lucky box, newbie reward, test key).

#include "framework/SDialogManager.h"

class QueueDialog : public Orvane::SDialogX<QueueDialog> {
 public:
  static QueueDialog* OpenDialog(int position) { return SDialogX<QueueDialog>::OpenDialogWith(position); }
  int queueIndex = 0;

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
};
