#include "host/Viewport.h"

#include <algorithm>
#include <cmath>

namespace host {

Viewport::Viewport(int targetWidth, int targetHeight, float designWidth, float designHeight)
    : targetW_(std::max(1, targetWidth)), targetH_(std::max(1, targetHeight)) {
  FitDesign(targetW_, targetH_, screenW_, screenH_, designWidth, designHeight);
  screenX_ = (targetW_ - screenW_) / 2;
  screenY_ = (targetH_ - screenH_) / 2;
  // The stage computes its scale from the screen size in exactly this way, so that a
  // point mapped here lands where the stage hit-tests it.
  scale_ = std::min(static_cast<float>(screenW_) / designWidth, static_cast<float>(screenH_) / designHeight);
}

void Viewport::FitDesign(int areaWidth, int areaHeight, int& width, int& height, float designWidth,
                         float designHeight) {
  areaWidth = std::max(1, areaWidth);
  areaHeight = std::max(1, areaHeight);
  const float s = std::min(static_cast<float>(areaWidth) / designWidth, static_cast<float>(areaHeight) / designHeight);
  width = std::clamp(static_cast<int>(std::lround(designWidth * s)), 1, areaWidth);
  height = std::clamp(static_cast<int>(std::lround(designHeight * s)), 1, areaHeight);
}

}  // namespace host
