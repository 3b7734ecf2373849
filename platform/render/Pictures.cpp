/*
 * Turns sprites, package images and movie clip frames into paths of SVG files, and decides how a
 * stretched package image is sliced. The path functions only build names and never look at the
 * disk; MissingArtFiles runs the same functions over the catalogue and the UI packages and tests
 * each result, so its report matches the paths the drawing asks for.
 */
#include "render/Pictures.h"

#include <algorithm>
#include <cmath>

#include "engine/SpriteCatalogue.h"
#include "ui/Package.h"

namespace render {

std::string ArtFileName(std::string_view name) {
  std::string out(name);
  // Works on bytes, so a character of two bytes in UTF-8 becomes two underscores; "a b.c" becomes
  // "a_b_c".
  for (char& c : out) {
    const bool keep =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!keep) c = '_';
  }
  return out;
}

std::filesystem::path SpriteArtFile(const std::filesystem::path& assets, const engine::Sprite& sprite) {
  if (!sprite.file.empty()) return assets / sprite.file;
  return assets / "art" / "sprites" / (ArtFileName(sprite.name) + ".svg");
}

std::filesystem::path ImageArtFile(const std::filesystem::path& assets, const ui::PackageItem& image) {
  if (!image.file.empty()) return assets / image.file;
  const std::string package = image.owner != nullptr ? image.owner->name() : std::string();
  return assets / "art" / "ui" / ArtFileName(package) / (ArtFileName(image.name) + ".svg");
}

std::filesystem::path MovieClipFrameFile(const std::filesystem::path& assets, const ui::PackageItem& clip, int frame) {
  const std::string picture = std::to_string(frame) + ".svg";
  if (!clip.file.empty()) return assets / clip.file / picture;
  const std::string package = clip.owner != nullptr ? clip.owner->name() : std::string();
  return assets / "art" / "ui" / ArtFileName(package) / ArtFileName(clip.name) / picture;
}

std::optional<NineSlice> ImageNineSlice(const ui::PackageItem& image, float width, float height) {
  const ui::Vec2 size = image.size;
  // Written as negations so that NaN is refused too; the aspect below divides by the height.
  if (!(size.x > 0.f) || !(size.y > 0.f)) return std::nullopt;
  NineSlice ns;
  ns.size = size;
  // Authored insets, in the order left, top, right, bottom, apply at any drawn size, even at the
  // picture's own aspect.
  if (image.scale9) {
    ns.left = (*image.scale9)[0], ns.top = (*image.scale9)[1];
    ns.right = (*image.scale9)[2], ns.bottom = (*image.scale9)[3];
    return ns;
  }
  // Drawn at its own aspect (within a pixel's rounding), the picture scales whole.
  if (!(width > 0.f) || !(height > 0.f) ||
      std::fabs(width / height - size.x / size.y) * std::min(width, height) < 1.f) {
    return std::nullopt;
  }
  // A 100 x 50 picture drawn at 300 x 100 is off by |3 - 2| * 100 = 100, so it is sliced with
  // insets of 12.5. At 199.5 x 100 it is off by 0.5 and has already returned unsliced.
  const float inset = std::min(size.x, size.y) * 0.25f;
  ns.left = ns.top = ns.right = ns.bottom = inset;
  return ns;
}

std::vector<std::string> MissingArtFiles(const std::filesystem::path& assets) {
  std::vector<std::string> missing;
  auto check = [&](const std::string& name, const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) missing.push_back(name + ": " + file.string());
  };
  engine::SpriteCatalogue& catalogue = engine::SpriteCatalogue::Current();
  for (const std::string& name : catalogue.Names())
    check("sprite " + name, SpriteArtFile(assets, *catalogue.Find(name)));
  std::vector<std::filesystem::path> packages;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(assets / "ui", ec)) {
    if (entry.path().extension() == ".json") packages.push_back(entry.path());
  }
  // Directory order is unspecified; sorting keeps the report the same from run to run.
  std::sort(packages.begin(), packages.end());
  for (const auto& file : packages) {
    const ui::Package* pkg = ui::Package::AddPackage("ui/" + file.stem().string());
    for (const auto& item : pkg->items()) {
      if (item->type == ui::PackageItemType::Image) check("image " + item->url, ImageArtFile(assets, *item));
      if (item->type == ui::PackageItemType::MovieClip) {
        // Each frame is a file of its own: 3 frames check 0.svg, 1.svg and 2.svg.
        for (int f = 0; f < item->frames; ++f) {
          check("movie clip " + item->url + " frame " + std::to_string(f), MovieClipFrameFile(assets, *item, f));
        }
      }
    }
  }
  return missing;
}

}  // namespace render
