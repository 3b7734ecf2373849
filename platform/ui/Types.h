#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

struct Vec2 {
  float x = 0.f;
  float y = 0.f;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Colour with components in [0, 1].
struct Color {
  float r = 1.f;
  float g = 1.f;
  float b = 1.f;
  float a = 1.f;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
  static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
  static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }
};

// "#RRGGBB" or "#AARRGGBB" (case-insensitive). False when the text is not one of them.
bool ParseColor(std::string_view text, Color& out);
std::string ColorToHex(const Color& c);

enum class AlignType { Left, Center, Right };
enum class VertAlignType { Top, Middle, Bottom };

// Which kind an object is; every class of the toolkit reports its own.
enum class ObjectKind {
  Object,
  Image,
  Graph,
  Component,
  Button,
  Label,
  TextField,
  RichTextField,
  TextInput,
  Loader,
  Loader3D,
  List,
  Group,
  MovieClip,
  ProgressBar,
  Slider,
  ComboBox,
  Tree,
  Root,
};

const char* ObjectKindName(ObjectKind kind);

// Relations keep an object's size or position tied to another object when that one
// changes size (and, for a target that is not the parent, when it moves).
enum class RelationType {
  Width,
  Height,
  Size,
  Left_Left,
  Right_Right,
  Center_Center,
  Top_Top,
  Bottom_Bottom,
  Middle_Middle,
};

}  // namespace ui
