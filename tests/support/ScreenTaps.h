#pragma once

// Taps on UI objects through the stage's touch path, so hidden pages and blocked layers
// take part as they would for a player.

#include <gtest/gtest.h>

#include "ui/Component.h"
#include "ui/Stage.h"

namespace testsupport {

inline void TapCentre(ui::Stage& stage, const ui::Object* obj) {
  ASSERT_NE(obj, nullptr);
  ui::Vec2 c = obj->LocalToGlobal({obj->width() * 0.5f, obj->height() * 0.5f});
  stage.Tap(c.x, c.y);
}

inline void TapChild(ui::Stage& stage, const ui::Component* parent, const char* path) {
  ASSERT_NE(parent, nullptr);
  TapCentre(stage, parent->GetChildByPath(path));
}

}  // namespace testsupport
