#pragma once

// The main scene's top bar: level number and question text, refreshed on every level load.
// Its subscriptions are keyed by the bar and removed when the bar is disposed.

#include "ui/Component.h"
#include "ui/Text.h"
#include "ui/Ref.h"

class TopView : public ui::Component {
 public:
  static constexpr const char* kUrl = "ui://Main/TopView";

  ui::Ref<ui::TextField> text_Level;
  ui::Ref<ui::TextField> text_Question;

  void Init();
  void UpdateLevel();
  // Removes the subscriptions this bar holds.
  void RemoveListeners();

 protected:
  void DisposeContent() override;
};
