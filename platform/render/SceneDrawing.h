#pragma once

#include "host/Viewport.h"
#include "render/Painter.h"

namespace engine {
class Camera;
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
// Without a live engine it draws nothing; without a main camera, only the canvases. The
// painter's debug switch adds the sprites' and images' bounds and names and the colliders.
// Reads the scene only, apart from the sprite catalogue's one warning per missing name.
void DrawLevelScene(const Viewport& viewport, Painter& painter);

// The map of world points (x, y) to target pixels through `camera`.
Affine WorldToTarget(const engine::Camera& camera, const Viewport& viewport);
// Stage units -> target pixels, as a map for drawing the UI tree.
Affine StageToTarget(const Viewport& viewport);

}  // namespace render
