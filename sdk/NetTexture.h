#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// A decoded picture with a count of the loaders that show it. Pooled pictures are shared;
// the pool frees one only when nobody references it.
class NetTexture {
 public:
  NetTexture(int width, int height, std::vector<uint8_t> rgba)
      : width_(width), height_(height), pixels_(std::move(rgba)) {}

  // PNG, JPEG and the other common formats; nothing when the bytes are not an image.
  static std::shared_ptr<NetTexture> Decode(std::string_view bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  // RGBA, 4 bytes per pixel, rows top to bottom; empty once disposed.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

  void Dispose() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    disposed_ = true;
  }
  bool disposed() const { return disposed_; }

  int refCount = 0;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  bool disposed_ = false;
};
