#pragma once

// The sprite catalogue: sprites by name with a world size and a colour, for sprites that
// have no picture yet. Read once per engine from the resource "sprites"
// (assets/sprites.json; format in docs/sprites.md).

#include <map>
#include <set>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Vector2.h"

namespace engine {

class Engine;

struct Sprite {
  std::string name;
  Vector2 size{1.f, 1.f};  // world units at scale 1
  Color color;
  // What a box drawing of it says: the name when unset, nothing when empty (plain shapes).
  std::optional<std::string> label;
  // Its picture's SVG file relative to the assets folder; empty: art/sprites/<name>.svg.
  std::string file;
};

class SpriteCatalogue {
 public:
  // The size a sprite missing from the catalogue is drawn with.
  static constexpr Vector2 kDefaultSize{1.f, 1.f};

  explicit SpriteCatalogue(Engine& engine);

  // The current engine's catalogue, read on first use.
  static SpriteCatalogue& Current();

  // The named sprite, or nullptr (nothing logged).
  const Sprite* Find(std::string_view name);
  // The named sprite; a name that is not in the catalogue is logged once and yields a sprite
  // of that name with the default size and colour. An empty name is no sprite: size 0.
  Sprite Get(std::string_view name);
  // Adds or replaces an entry (tests, generated content).
  void Add(Sprite sprite);
  size_t size();
  // Every sprite's name, in name order.
  std::vector<std::string> Names();

 private:
  void EnsureLoaded();
  Engine& engine_;
  bool loaded_ = false;
  std::map<std::string, Sprite, std::less<>> sprites_;
  std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace engine
