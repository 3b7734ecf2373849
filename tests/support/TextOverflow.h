#pragma once
// How a laid-out package text field breaks its box, for the tests that look at authored
// texts: the field's own layout (wrapped, shrunk) against the box its auto-size setting
// keeps.
#include <functional>
#include <string>

#include "ui/UI.h"

namespace testsupport {

// What is wrong with the field's layout in its own box ("wider than its box", "taller than
// its box"), or "". `slack` is the rounding of sizes to whole units.
inline std::string BoxOverflow(const ui::TextField& t, float slack = 1.f) {
  const float w = t.width(), h = t.height();
  switch (t.autoSize()) {
    case ui::AutoSizeType::Both: break;
    case ui::AutoSizeType::Height:
      if (t.textWidth() > w + slack) return "wider than its box";
      break;
    case ui::AutoSizeType::None:
    case ui::AutoSizeType::Shrink:
      if (t.textWidth() > w + slack) return "wider than its box";
      if (t.textHeight() > h + slack) return "taller than its box";
      break;
  }
  return "";
}

// Every text field of the tree under `obj`, the object itself first.
inline void ForEachText(ui::Object* obj, const std::function<void(ui::TextField&)>& visit) {
  if (auto* t = obj->As<ui::TextField>()) visit(*t);
  if (auto* c = obj->As<ui::Component>()) {
    for (int i = 0; i < c->numChildren(); ++i) ForEachText(c->GetChildAt(i), visit);
  }
}

}  // namespace testsupport
