#pragma once

// A running engine with the tween manager and a UI stage stepped by its frame, as start-up
// connects them, and a log capture for the warnings the tests look for.

#include <gtest/gtest.h>

#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/LibraryFrame.h"
#include "framework/Util.h"
#include "framework/tw.h"
#include "support/FrameworkFixture.h"
#include "ui/UI.h"

class TwTest : public ::testing::Test {
 protected:
  TwTest() {
    stage = std::make_unique<ui::Stage>();
    root = stage->root();
    Orvane::LibraryFrame::Connect(*f.engine);
  }
  ~TwTest() override {
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Exception), 0u)
        << "unexpected error logged";
    Orvane::tw::ClearAllTween();
    Orvane::Util::IsTestMode = false;
    Orvane::Util::IsLog = false;
  }

  void Step(float dt, int frames = 1) { f.Frames(frames, dt); }

  ui::Component* Box(const char* name, float x, float y, float w, float h, ui::Component* parent = nullptr) {
    auto* c = ui::Create<ui::Component>();
    c->SetName(name);
    c->SetXY(x, y);
    c->SetSize(w, h);
    (parent != nullptr ? parent : root)->AddChild(c);
    return c;
  }
  engine::Transform* Node(engine::Vector3 position = {}) {
    engine::Transform* t = &engine::GameObject::Create("node")->transform();
    t->SetLocalPosition(position);
    return t;
  }

  engine::LogCapture log;
  testsupport::FrameworkFixture f;
  std::unique_ptr<ui::Stage> stage;
  ui::Root* root = nullptr;
};
