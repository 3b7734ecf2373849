#pragma once

#include "ui/Text.h"

namespace render {

class Fonts;

// Measures text with the advances of the fonts text is drawn with, keeping the stand-in's
// line breaking and line height; a character no font has (or every character, when no
// font was found) advances as the stand-in says. Needs no video subsystem. The fonts must
// outlive it.
class FontMeasurer final : public ui::TextMeasurer {
 public:
  explicit FontMeasurer(Fonts& fonts) : fonts_(fonts) {}
  ui::TextMeasure::Layout Measure(std::u32string_view text, const ui::TextFormat& fmt, float maxWidth) const override;

 private:
  Fonts& fonts_;
};

}  // namespace render
