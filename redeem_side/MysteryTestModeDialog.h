#pragma once

// The mystery-item test panel (test builds): the numeric configuration's version, the items
// held over all games, a clear and draws for the main game. Opened from the collection page.

#include "redeem/TestPanel.h"

class MysteryTestModeDialog : public TestPanelX<MysteryTestModeDialog> {
 public:
  MysteryTestModeDialog();

  // The draws of the "增加数据" buttons, in order.
  static constexpr int kAddCounts[] = {1, 5, 10};

 protected:
  void AddRows() override;

 private:
  int _numVersion = 0, _numSubVersion = 0, _numMinSubVersion = 0;
};
