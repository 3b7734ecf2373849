#pragma once

// Tells the player at the window that this session is not being saved, and where the game
// tried to save: the data folder could not be written, so the store lives in memory only.
// Play goes on behind it; OK closes it.

#include <string>

#include "framework/SDialogManager.h"

class SaveUnavailableDialog : public Orvane::SDialogX<SaveUnavailableDialog> {
 public:
  static SaveUnavailableDialog* OpenDialog(const std::string& folder) {
    return SDialogX<SaveUnavailableDialog>::OpenDialogWith(folder);
  }
  std::string folder;

 protected:
  void InitData(const Orvane::Args& args) override;
  void OnInit() override;
  void OnEnter() override;
  void OnExit() override {}
  void InitTouchListener() override;
};
