/*
 * Index access to a line's two end points, which are stored as separate fields rather than an
 * array; both accessors run CheckIndex first, so a bad index throws before either point is
 * touched.
 */
#include "engine/LineRenderer.h"

#include <stdexcept>
#include <string>

namespace engine {

namespace {
void CheckIndex(int index, const char* what) {
  if (index != 0 && index != 1) {
    throw std::logic_error(std::string("LineRenderer::") + what + "(" + std::to_string(index) +
                           "): a line has 2 points, index 0 (start) or 1 (end)");
  }
}
}  // namespace

void LineRenderer::SetPosition(int index, Vector3 p) {
  CheckIndex(index, "SetPosition");
  (index == 0 ? startPosition : endPosition) = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  CheckIndex(index, "GetPosition");
  return index == 0 ? startPosition : endPosition;
}

}  // namespace engine
