#pragma once

// Where the pictures of sprites and package images live, and how a stretched package image
// is sliced. The art files follow one convention: a sprite's picture is
// "<assets>/art/sprites/<Name>.svg", a package image's "<assets>/art/ui/<Package>/<image>.svg",
// where every character of the name outside [A-Za-z0-9_-] becomes '_'; an authored "file"
// (relative to the assets folder) replaces the convention.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/Painter.h"

namespace engine {
struct Sprite;
}
namespace ui {
struct PackageItem;
}

namespace render {

// The name with every character outside [A-Za-z0-9_-] replaced by '_'.
std::string ArtFileName(std::string_view name);
std::filesystem::path SpriteArtFile(const std::filesystem::path& assets, const engine::Sprite& sprite);
std::filesystem::path ImageArtFile(const std::filesystem::path& assets, const ui::PackageItem& image);

// The picture of frame `frame` (from 0) of a package movie clip: `<file>/<frame>.svg` when the
// clip names a folder in `file`, else art/ui/<package>/<clip>/<frame>.svg.
std::filesystem::path MovieClipFrameFile(const std::filesystem::path& assets, const ui::PackageItem& clip, int frame);

// The nine-slice of a package image drawn at `width` x `height`: its authored insets, or
// 25% of its short side on every side when it is stretched out of its authored aspect;
// none when it is drawn at its aspect (it then scales whole).
std::optional<NineSlice> ImageNineSlice(const ui::PackageItem& image, float width, float height);

// Every sprite of the catalogue of `assets` and every image of its UI packages whose art
// file does not exist, as "name: file" lines (needs a live engine and stage on `assets`).
std::vector<std::string> MissingArtFiles(const std::filesystem::path& assets);

}  // namespace render
