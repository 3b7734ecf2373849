#pragma once

#include <memory>

#include "ui/Text.h"

namespace ui {
class Stage;
}

namespace host {

class Fonts;

// Measures text with the fonts text is drawn with: each word as wide as it is drawn, shaped
// the same way (joined Arabic letters, kerning), broken into lines as the stand-in does; a
// character no font has (or every character, when no font was found) advances as the
// stand-in says. Needs no video subsystem, so headless runs and tests lay text out as the
// window does. The fonts must outlive it, unless it holds them.
class FontMeasurer final : public ui::TextMeasurer {
 public:
  explicit FontMeasurer(Fonts& fonts) : fonts_(fonts) {}
  explicit FontMeasurer(std::shared_ptr<Fonts> fonts) : held_(std::move(fonts)), fonts_(*held_) {}
  ui::TextMeasure::Layout Measure(std::u32string_view text, const ui::TextFormat& fmt, float maxWidth) const override;

 private:
  std::shared_ptr<Fonts> held_;
  Fonts& fonts_;
};

// Gives the stage a font measurer of its own, over the fonts found in the known places
// (one warning when there are none, and the stand-in's widths). For runs with no window:
// the headless app and the game's test stages.
void InstallFontMeasurer(ui::Stage& stage);

}  // namespace host
