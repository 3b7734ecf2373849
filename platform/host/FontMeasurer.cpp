#include "host/FontMeasurer.h"

#include <cmath>

#include "host/Fonts.h"
#include "ui/Stage.h"

namespace host {

ui::TextMeasure::Layout FontMeasurer::Measure(std::u32string_view text, const ui::TextFormat& fmt,
                                              float maxWidth) const {
  if (!fonts_.available()) return ui::TextMeasure::DefaultMeasure(text, fmt, maxWidth);
  const int pixels = static_cast<int>(std::lround(fmt.size));
  return ui::TextMeasure::MeasureWith(
      text, fmt, maxWidth,
      [&](char32_t c) {
        if (c == 0xFFFC) return ui::TextMeasure::Advance(c, fmt.size);  // an inline image's square
        const float advance = fonts_.Advance(c, pixels, fmt.bold, fmt.italic);
        return advance >= 0.f ? advance : ui::TextMeasure::Advance(c, fmt.size);
      },
      [&](std::u32string_view word) {
        // Shaped as drawn; a word with an inline image or a character no font has keeps the
        // sum of its advances.
        for (char32_t c : word) {
          if (c == 0xFFFC || fonts_.Advance(c, pixels, fmt.bold, fmt.italic) < 0.f) return -1.f;
        }
        return fonts_.RunWidth(word, pixels, fmt.bold, fmt.italic);
      });
}

void InstallFontMeasurer(ui::Stage& stage) {
  stage.SetTextMeasurer(std::make_shared<FontMeasurer>(std::make_shared<Fonts>()));
}

}  // namespace host
