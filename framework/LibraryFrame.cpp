/*
 * Hooks the tween manager and the current UI stage into the engine's frame, and unhooks them
 * again. Connect registers two frame callbacks and keeps the engine and both callback ids in a
 * per-session record, which Disconnect reads to remove the same pair. The stage is looked up on
 * every frame, so it may come and go while the callbacks stay registered.
 */
#include "framework/LibraryFrame.h"

#include "engine/Engine.h"
#include "framework/Session.h"
#include "framework/tw.h"
#include "tween/Manager.h"
#include "ui/Stage.h"

namespace Orvane {

namespace {
struct Connection {
  engine::Engine* engine = nullptr;
  int afterUpdate = 0;
  int endOfFrame = 0;
};
// The session's connection.
Connection& Connected() { return Session::Current().Get<Connection>(); }
}  // namespace

void LibraryFrame::Connect(engine::Engine& engine) {
  Connection& g_connection = Connected();
  g_connection.engine = &engine;
  g_connection.afterUpdate = engine.AddFrameCallback(engine::FramePhase::AfterUpdate, [&engine] {
    const engine::Time& time = engine.GetTime();
    tween::Manager::Default().Update(time.deltaTime(), time.unscaledDeltaTime());
    if (ui::Stage::HasCurrent()) ui::Stage::Current().Update(time.deltaTime());
  });
  g_connection.endOfFrame = engine.AddFrameCallback(engine::FramePhase::EndOfFrame, [] {
    if (ui::Stage::HasCurrent()) ui::Stage::Current().EndFrame();
  });
}

void LibraryFrame::Disconnect() {
  Connection& g_connection = Connected();
  // The stored pointer is compared before it is used: with another engine current, or none, it is
  // never dereferenced.
  if (g_connection.engine != nullptr && engine::Engine::HasCurrent() &&
      &engine::Engine::Current() == g_connection.engine) {
    g_connection.engine->RemoveFrameCallback(g_connection.afterUpdate);
    g_connection.engine->RemoveFrameCallback(g_connection.endOfFrame);
  }
  // With the engine null again, a repeated Disconnect removes nothing.
  g_connection = {};
}

void LibraryFrame::ConfigureAtStartUp() {
  tween::Manager::Default().SetCapacity(kTweenCapacity, kSequenceCapacity);
  if (engine::Engine::HasCurrent()) Connect(engine::Engine::Current());
}

void LibraryFrame::UpdateManualTweens(float dt) { tw::UpdateTweenX(dt); }

}  // namespace Orvane
