/*
 * Converts colours between hex text and float components, and gives each object kind its text
 * name. Both directions put alpha first in the eight-digit form, so text written by ColorToHex can
 * be read by ParseColor.
 */
#include "ui/Types.h"

#include <cmath>
#include <cstdio>

namespace ui {

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// On failure out is left untouched, as it is assigned only after every digit has passed.
bool ParseColor(std::string_view text, Color& out) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  int bytes[4] = {255, 0, 0, 0};
  const bool hasAlpha = text.size() == 9;
  const int count = hasAlpha ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    int hi = HexDigit(text[1 + 2 * i]);
    int lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    // Bytes are kept as alpha, red, green, blue; six digits fill from index 1 and leave alpha at
    // 255. "#FF8000" gives 255, 255, 128, 0.
    bytes[hasAlpha ? i : i + 1] = hi * 16 + lo;
  }
  out = Color{bytes[1] / 255.f, bytes[2] / 255.f, bytes[3] / 255.f, bytes[0] / 255.f};
  return true;
}

std::string ColorToHex(const Color& c) {
  auto byte = [](float v) {
    // Rounds to nearest, then clamps, so components outside [0, 1] still fit two digits: 0.5 gives
    // 127.5, hence 128 or "80".
    long b = std::lround(v * 255.f);
    return static_cast<unsigned>(b < 0 ? 0 : (b > 255 ? 255 : b));
  };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.a), byte(c.r), byte(c.g), byte(c.b));
  return buf;
}

const char* ObjectKindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Object: return "object";
    case ObjectKind::Image: return "image";
    case ObjectKind::Graph: return "graph";
    case ObjectKind::Component: return "component";
    case ObjectKind::Button: return "button";
    case ObjectKind::Label: return "label";
    case ObjectKind::TextField: return "text";
    case ObjectKind::RichTextField: return "richText";
    case ObjectKind::TextInput: return "input";
    case ObjectKind::Loader: return "loader";
    case ObjectKind::Loader3D: return "loader3D";
    case ObjectKind::List: return "list";
    case ObjectKind::Group: return "group";
    case ObjectKind::MovieClip: return "movieClip";
    case ObjectKind::ProgressBar: return "progressBar";
    case ObjectKind::Slider: return "slider";
    case ObjectKind::ComboBox: return "comboBox";
    case ObjectKind::Tree: return "tree";
    case ObjectKind::Root: return "root";
  }
  // Reached only for a value that is none of the listed kinds; a new kind needs its own case
  // above.
  return "?";
}

}  // namespace ui
