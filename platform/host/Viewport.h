#pragma once

#include "engine/Input.h"
#include "ui/Types.h"

namespace host {

// Where the picture of the design aspect sits in a target (a window or an offscreen
// surface) of some pixel size, and the one place that maps between the spaces:
//   target pixels  the window's (or surface's) own, letterbox bars included; y down
//   screen pixels  the picture's, origin at its bottom-left and y up: what engine::Input,
//                  the camera and the in-level canvases take; its size is the engine's
//                  Screen size and the UI stage's screen size
//   stage units    the UI root's space: origin at the picture's top-left, y down, pixels
//                  divided by the content scale
// x points right in all three.
class Viewport {
 public:
  static constexpr float kDesignWidth = 1080.f;
  static constexpr float kDesignHeight = 1920.f;

  // A non-positive target size is taken as 1 x 1.
  Viewport(int targetWidth, int targetHeight, float designWidth = kDesignWidth, float designHeight = kDesignHeight);

  int targetWidth() const { return targetW_; }
  int targetHeight() const { return targetH_; }
  // The picture, in target pixels: the largest of the design aspect that fits, centred.
  int screenX() const { return screenX_; }
  int screenY() const { return screenY_; }
  int screenWidth() const { return screenW_; }
  int screenHeight() const { return screenH_; }
  // Screen pixels per stage unit; the same number ui::Stage derives from the screen size.
  float contentScale() const { return scale_; }

  engine::Float2 TargetToScreen(float x, float y) const {
    return {x - static_cast<float>(screenX_), static_cast<float>(screenY_ + screenH_) - y};
  }
  engine::Float2 ScreenToTarget(float x, float y) const {
    return {x + static_cast<float>(screenX_), static_cast<float>(screenY_ + screenH_) - y};
  }
  ui::Vec2 TargetToStage(float x, float y) const {
    return {(x - static_cast<float>(screenX_)) / scale_, (y - static_cast<float>(screenY_)) / scale_};
  }
  ui::Vec2 StageToTarget(float x, float y) const {
    return {static_cast<float>(screenX_) + x * scale_, static_cast<float>(screenY_) + y * scale_};
  }

  // The window size that shows the design aspect at the largest scale that fits in an
  // area (a display's usable bounds), in whole pixels.
  static void FitDesign(int areaWidth, int areaHeight, int& width, int& height, float designWidth = kDesignWidth,
                        float designHeight = kDesignHeight);

 private:
  int targetW_, targetH_;
  int screenX_ = 0, screenY_ = 0, screenW_ = 1, screenH_ = 1;
  float scale_ = 1.f;
};

}  // namespace host
