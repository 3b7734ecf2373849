#pragma once

// Shows engine objects inside the UI: a graph of a package ("holder") wraps an engine object,
// and the renderer draws that object with its children (sprites, text meshes, lines) in the
// graph's place in the UI tree: at the depth of whatever holds the graph (a dialog covers
// what is under it and is covered by what is above it), moved, scaled, turned and faded with
// the graph and its parents, and cut to the graph's rectangle.
//
// The wrapped object keeps living in the engine's scene, with its behaviours and physics; its
// root goes to kLayer, which the level scene's camera drawing leaves out, so it shows only in
// its graph. Its place in the world does not matter for drawing: the root's own position maps
// to the graph's centre, one world unit to `scale` UI units, y up. An object held by a
// wrapper can therefore sit far from the level's objects so that their physics never meet.
//
//   auto* machine = engine::Instantiate(*machineTemplate);
//   ui::GoWrapper::Wrap(*holder, machine, 100.f);
//   ...
//   ui::GoWrapper::Unwrap(*holder);   // before the object is destroyed, or after: both are safe

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ui {

class Graph;

class GoWrapper {
 public:
  // The layer of wrapped roots; the level scene's drawing skips objects on it.
  static constexpr int kLayer = 5;

  GoWrapper() = default;
  GoWrapper(engine::GameObject* target, float scale);

  // The wrapped object, or nullptr once it was destroyed.
  engine::GameObject* target() const { return target_.get(); }
  // UI units per world unit.
  float scale() const { return scale_; }

  // Puts `target` into `holder` (replacing what it held) and moves the target to kLayer.
  // Throws std::logic_error for a null target or a scale that is not above 0.
  static void Wrap(Graph& holder, engine::GameObject* target, float scale);
  // Empties the holder; the object stays as it is.
  static void Unwrap(Graph& holder);
  // The holder's wrapper, or nullptr when it wraps nothing of this kind.
  static const GoWrapper* Of(const Graph& holder);

 private:
  engine::Ref<engine::GameObject> target_;
  float scale_ = 100.f;
};

}  // namespace ui
