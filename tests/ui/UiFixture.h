#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/Log.h"
#include "ui/UI.h"

// A stage of the design size, a log capture that fails the test on an error it did not
// expect, and the test packages' folder as the assets root.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::StageOptions options;
    options.assetsRoot = BT_SOURCE_DIR "/tests/ui/data";
    stage = std::make_unique<ui::Stage>(options);
    root = stage->root();
  }
  void TearDown() override {
    stage.reset();
    ui::Package::RemoveAllPackages();
    if (!expectErrors) {
      EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Exception), 0u)
          << "unexpected error logged";
    }
  }
  // A plain component of a size, added to `parent` (the root when null).
  ui::Component* Box(const char* name, float x, float y, float w, float h, ui::Component* parent = nullptr) {
    auto* c = ui::Create<ui::Component>();
    c->SetName(name);
    c->SetXY(x, y);
    c->SetSize(w, h);
    (parent != nullptr ? parent : root)->AddChild(c);
    return c;
  }

  engine::LogCapture log;
  std::unique_ptr<ui::Stage> stage;
  ui::Root* root = nullptr;
  bool expectErrors = false;
};
