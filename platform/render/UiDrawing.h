#pragma once

#include "render/Painter.h"

namespace ui {
class Object;
class Stage;
}  // namespace ui

namespace render {

// Draws the UI tree as it is now, in drawing order (each component's children are kept in
// sorting order, then child order), with position, pivot, scale, skew, rotation, alpha,
// visibility (controller pages and groups included), grey for grayed objects and the
// clipping of components that clip (lists; to their bounds on the target, so a rotated
// list clips to the upright box around it). Package images are drawn with their pictures
// (render/Pictures.h: tinted by the image's colour, flipped, nine-sliced when stretched);
// one without an art file, and every other kind, is drawn as follows:
//   image        a box of its colour, with its name when it is small and nothing beside
//                it says what it is
//   graph        its rectangle (fill and line) or ellipse
//   text kinds   the shown text, with font size, colour, alignment and vertical alignment;
//                an empty input shows its prompt faded, inside a faint frame
//   loader       its component, or a box of its image's colour, or a labelled box for
//                external content
//   graph wrapping an engine object (ui::GoWrapper): the object and its children, cut to
//                the graph
//   movie clip, 3D item, graph holding something else: a labelled box
// The painter's debug switch adds each image's bounds and name. Reads the tree only.
void DrawStage(const ui::Stage& stage, const Affine& stageToTarget, Painter& painter);
// One object and what is below it, under `parentToTarget` (its parent's space to target
// pixels) and the alpha inherited from its parents.
void DrawObject(const ui::Object& obj, const Affine& parentToTarget, float parentAlpha, bool grayed, Painter& painter);

// The map of an object's local space (origin at its top-left, unscaled) to its parent's.
Affine LocalToParent(const ui::Object& obj);

}  // namespace render
