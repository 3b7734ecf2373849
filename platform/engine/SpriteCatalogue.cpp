/*
 * Answers sprite lookups by name from a map that is filled from the "sprites" resource the first
 * time a method needs it. Find, Add, Names and size go through EnsureLoaded, and Get reaches it
 * through Find. Entries that fail to parse are logged and skipped, so one bad entry does not cost
 * the others.
 */
#include "engine/SpriteCatalogue.h"

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {

SpriteCatalogue::SpriteCatalogue(Engine& engine) : engine_(engine) {}

SpriteCatalogue& SpriteCatalogue::Current() { return Engine::Current().Extension<SpriteCatalogue>(); }

void SpriteCatalogue::EnsureLoaded() {
  if (loaded_) return;
  // Set before reading, so a missing or malformed file is tried and logged once, not on each
  // lookup.
  loaded_ = true;
  // A missing catalogue is logged by Resources; every sprite then gets the default size.
  std::optional<nlohmann::ordered_json> doc = engine_.GetResources().LoadJson("sprites");
  if (!doc) return;
  if (!doc->is_object()) {
    Log::Error("sprites.json: the catalogue must be an object of name -> {size, color}; ignored");
    return;
  }
  for (const auto& [name, entry] : doc->items()) {
    Sprite s;
    s.name = name;
    try {
      if (!entry.is_object()) throw std::invalid_argument("an entry is an object {size, color}");
      // Absent keys keep the Sprite defaults. A size of [2] reads as 2 x 0, which the check below
      // accepts.
      if (entry.contains("size")) entry.at("size").get_to(s.size);
      if (entry.contains("color")) entry.at("color").get_to(s.color);
      if (entry.contains("label")) s.label = entry.at("label").get<std::string>();
      if (entry.contains("file")) s.file = entry.at("file").get<std::string>();
      // Written as a negation so that NaN, which fails every comparison, is rejected too.
      if (!(s.size.x >= 0.f && s.size.y >= 0.f)) {
        throw std::invalid_argument("the size must be >= 0 on both axes");
      }
    } catch (const std::exception& e) {
      Log::Error("sprites.json: " + name + ": " + e.what() + "; the sprite is left out");
      continue;
    }
    sprites_.insert_or_assign(name, std::move(s));
  }
}

// Map nodes do not move, so the pointer survives later additions, but Add under the same name
// overwrites the sprite it points to.
const Sprite* SpriteCatalogue::Find(std::string_view name) {
  EnsureLoaded();
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

Sprite SpriteCatalogue::Get(std::string_view name) {
  if (name.empty()) return Sprite{"", Vector2{0.f, 0.f}, Color::white(), std::nullopt, {}};
  if (const Sprite* s = Find(name)) return *s;
  if (reportedMissing_.insert(std::string(name)).second) {
    Log::Warning("sprites.json: no sprite \"" + std::string(name) +
                 "\"; drawn with the default size 1 x 1");
  }
  return Sprite{std::string(name), kDefaultSize, Color::white(), std::nullopt, {}};
}

void SpriteCatalogue::Add(Sprite sprite) {
  // Loading first lets the added sprite win; a later load would replace it with the file's entry.
  EnsureLoaded();
  std::string key = sprite.name;
  sprites_.insert_or_assign(std::move(key), std::move(sprite));
}

std::vector<std::string> SpriteCatalogue::Names() {
  EnsureLoaded();
  std::vector<std::string> out;
  out.reserve(sprites_.size());
  for (const auto& [name, s] : sprites_) out.push_back(name);
  return out;
}

size_t SpriteCatalogue::size() {
  EnsureLoaded();
  return sprites_.size();
}

}  // namespace engine
