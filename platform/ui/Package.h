#pragma once

// UI packages: authored components, images, movie clips and sounds in JSON files under
// the assets folder, addressed as ui://package/item.
//
// Index
// [SECTION] Items
// [SECTION] Package

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/Component.h"
#include "ui/Stage.h"

namespace ui {

class Package;

// A package file that is missing or malformed. The message names the file, the
// component (and child) and the field.
class PackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// [SECTION] Items

enum class PackageItemType { Component, Image, MovieClip, Sound };

struct PackageItem {
  PackageItemType type = PackageItemType::Component;
  std::string name;
  std::string url;  // ui://package/name
  const Package* owner = nullptr;
  Vec2 size;                                // images, movie clips, components
  Color color = Color::White();             // images
  int frames = 1;                           // movie clips
  float interval = 0.1f;                    // movie clips
  std::string file;                         // sounds, images: the file, relative to the assets folder
  // Images: the nine-slice insets of the picture (left, top, right, bottom; authored
  // units) when its package stretches it; none authored: 25% of the short side.
  std::optional<std::array<float, 4>> scale9;
  ObjectKind kind = ObjectKind::Component;  // components: the class made for it
  nlohmann::ordered_json def;               // components: the validated definition
};

// [SECTION] Package
class Package {
 public:
  using Factory = std::function<Component*()>;

  // Every static call works on the live stage's registry (Stage::packages()): packages
  // load into the stage and die with it. Without a live stage nothing is loaded (lookups
  // find nothing, removals do nothing) and loading, binding or creating throws
  // std::logic_error.

  // The live stage's assets root (Stage::assetsRoot()).
  static const std::filesystem::path& assetsRoot();

  // Loads "<assets root>/<path>.json" (path without extension, e.g. "ui/Main"). When a
  // package of that name is loaded already, that one is returned. A missing or
  // malformed file throws PackageError and registers nothing.
  static Package* AddPackage(std::string_view path);
  // The same from text; `fileLabel` names the source in messages.
  static Package* AddPackageFromText(std::string_view json, std::string_view fileLabel);
  static Package* GetByName(std::string_view name);
  static void RemovePackage(std::string_view name);
  static void RemoveAllPackages();

  // nullptr when the package is not loaded or has no such item.
  static const PackageItem* GetItemByURL(std::string_view url);
  static std::string MakeURL(std::string_view package, std::string_view item);

  // Creates the item (a component, or an image / movie clip object). A package that is
  // not loaded or an item it lacks throws std::logic_error.
  static Object* CreateObject(std::string_view package, std::string_view item);
  static Object* CreateObjectFromURL(std::string_view url);
  // As an instance of `userClass` (which replaces any extension bound to the address).
  static Object* CreateObjectFromURL(std::string_view url, const Factory& userClass);
  template <class T>
  static T* CreateObjectFromURL(std::string_view url) {
    static_assert(std::is_base_of_v<Component, T>, "a user class of a package component derives from ui::Component");
    return static_cast<T*>(CreateObjectFromURL(url, [] { return Create<T>(); }));
  }

  // Binds an extension class to a component address: creating the address makes an
  // instance of the class, whose OnConstruct runs after its children exist and whose
  // OnUpdate runs every frame while it is on stage.
  static void SetExtension(std::string_view url, Factory factory);
  template <class T>
  static void SetExtension(std::string_view url) {
    static_assert(std::is_base_of_v<Component, T>, "an extension class derives from ui::Component");
    SetExtension(url, [] { return Create<T>(); });
  }
  static void RemoveExtension(std::string_view url);

  const std::string& name() const { return name_; }
  const std::string& file() const { return file_; }
  const PackageItem* GetItem(std::string_view name) const;
  const std::vector<std::unique_ptr<PackageItem>>& items() const { return items_; }

 private:
  friend class PackageBuilder;
  std::string name_;
  std::string file_;
  std::vector<std::unique_ptr<PackageItem>> items_;
};

// A stage's loaded packages and the extension classes bound to its addresses.
struct PackageRegistry {
  std::vector<std::unique_ptr<Package>> packages;
  std::map<std::string, Package::Factory, std::less<>> extensions;
};

}  // namespace ui
