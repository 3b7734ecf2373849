/*
 * Measures text with the glyph advances of the loaded fonts, falling back to ui::TextMeasure's own
 * widths when no font is available or a character's advance comes back negative.
 */
#include "render/FontMeasurer.h"

#include <cmath>

#include "render/Fonts.h"

namespace render {

ui::TextMeasure::Layout FontMeasurer::Measure(std::u32string_view text, const ui::TextFormat& fmt,
                                              float maxWidth) const {
  if (!fonts_.available()) return ui::TextMeasure::DefaultMeasure(text, fmt, maxWidth);
  // Fonts are asked at whole pixel sizes, so 15.5 measures as 16; fallback widths keep the
  // unrounded size.
  const int pixels = static_cast<int>(std::lround(fmt.size));
  return ui::TextMeasure::MeasureWith(text, fmt, maxWidth, [&](char32_t c) {
    if (c == 0xFFFC) return ui::TextMeasure::Advance(c, fmt.size);  // an inline image's square
    const float advance = fonts_.Advance(c, pixels, fmt.bold, fmt.italic);
    return advance >= 0.f ? advance : ui::TextMeasure::Advance(c, fmt.size);
  });
}

}  // namespace render
