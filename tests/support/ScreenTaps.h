#pragma once

// Taps on UI objects through the input router at their place on the screen, so hidden
// pages, blocked layers and the level scene under the UI take part as they would for a
// player.

#include <gtest/gtest.h>

#include "host/InputRouter.h"
#include "ui/Component.h"

namespace testsupport {

inline void TapCentre(host::InputRouter& router, const ui::Object* obj) {
  ASSERT_NE(obj, nullptr);
  router.TapStage(obj->LocalToGlobal({obj->width() * 0.5f, obj->height() * 0.5f}));
}

inline void TapChild(host::InputRouter& router, const ui::Component* parent, const char* path) {
  ASSERT_NE(parent, nullptr);
  TapCentre(router, parent->GetChildByPath(path));
}

}  // namespace testsupport
