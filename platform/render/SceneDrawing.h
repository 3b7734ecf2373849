#pragma once

#include "host/Viewport.h"
#include "render/Painter.h"

namespace engine {
class Camera;
class GameObject;
}

namespace render {

using host::Viewport;

// Draws the level scene of the live engine as it is now, under the UI:
//   - through the main camera (orthographic), the visible sprite renderers, text meshes
//     and line renderers of every loaded scene, by sorting layer, then order, then
//     hierarchy order: sprites as their pictures stretched over their catalogue size and
//     tinted by the renderer's colour (render/Pictures.h; without an art file: a box of the
//     catalogue colour, tinted, with the name), text meshes centred on their object, lines as
//     bands of their widths blending from the start colour to the end colour;
//   - then the in-level canvases by their sorting order: images as their sprite's picture
//     or boxes of their colour,
//     texts centred on their rectangle, input fields' texts.
// Objects on the layer of UI-wrapped objects (ui::GoWrapper::kLayer), with their children,
// are left out: they are drawn in their graph of the UI tree.
// Without a live engine it draws nothing; without a main camera, only the canvases. The
// painter's debug switch adds the sprites' and images' bounds and names and the colliders.
// Reads the scene only, apart from the sprite catalogue's one warning per missing name.
void DrawLevelScene(const Viewport& viewport, Painter& painter);

// One object and its children, as the world drawing draws them (sprites, text meshes and
// lines, by sorting layer, then order, then hierarchy order), under `worldToTarget`, with
// every colour's alpha multiplied by `alpha`. The object itself may sit on any layer.
void DrawObjectTree(const engine::GameObject& root, const Affine& worldToTarget, float alpha, Painter& painter);

// The map of world points (x, y) to target pixels through `camera`.
Affine WorldToTarget(const engine::Camera& camera, const Viewport& viewport);
// Stage units -> target pixels, as a map for drawing the UI tree.
Affine StageToTarget(const Viewport& viewport);

}  // namespace render
