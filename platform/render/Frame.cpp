/*
 * Draws a whole frame in a fixed order, back to front, and offers the same drawing on a memory
 * surface whose pixels can be read or saved. Offscreen chains surface, software renderer and
 * canvas, each built on the one before, and its Draw runs DrawFrame on them.
 */
#include "render/Frame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>
#include <string>

#include "engine/Log.h"
#include "render/SceneDrawing.h"
#include "render/UiDrawing.h"
#include "ui/Stage.h"

namespace render {

void DrawFrame(Canvas& canvas, const Viewport& vp, const ui::Stage* stage, const FrameColors& colors) {
  canvas.Begin(colors.letterbox);
  const ui::Rect screen{static_cast<float>(vp.screenX()), static_cast<float>(vp.screenY()),
                        static_cast<float>(vp.screenWidth()), static_cast<float>(vp.screenHeight())};
  canvas.FillQuad(Corners(Affine{}, screen), colors.background);
  // The clip keeps the scene and the UI inside the screen, so nothing they draw spills onto the
  // letterbox bars.
  canvas.PushClip(screen);
  DrawLevelScene(vp, canvas);
  if (stage != nullptr) DrawStage(*stage, StageToTarget(vp), canvas);
  canvas.PopClip();
  canvas.End();
}

Offscreen::Offscreen(int width, int height, Fonts* fonts) : viewport_(width, height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, viewport_.targetWidth(), viewport_.targetHeight(), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (surface_ == nullptr) {
    throw std::logic_error(std::string("render::Offscreen: cannot make a surface (out of memory?): ") + SDL_GetError());
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_ == nullptr) {
    // The destructor does not run when a constructor throws, so the surface has to be freed here.
    SDL_FreeSurface(surface_);
    throw std::logic_error(std::string("render::Offscreen: no software renderer: ") + SDL_GetError());
  }
  canvas_ = std::make_unique<Canvas>(renderer_, fonts);
}

Offscreen::~Offscreen() {
  // Reverse order of creation: the canvas holds textures of the renderer, and the renderer draws
  // into the surface.
  canvas_.reset();
  SDL_DestroyRenderer(renderer_);
  SDL_FreeSurface(surface_);
}

void Offscreen::Draw(const ui::Stage* stage, const FrameColors& colors) {
  DrawFrame(*canvas_, viewport_, stage, colors);
  // SDL may still hold queued draw commands; without the flush Pixel and SavePng could read an
  // unfinished surface.
  SDL_RenderFlush(renderer_);
}

uint32_t Offscreen::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
  // Rows are stepped in bytes because pitch is a byte count and may be more than 4 * w.
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<ptrdiff_t>(y) * surface_->pitch;
  const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
  return argb & 0xFFFFFFu;
}

bool Offscreen::SavePng(const std::filesystem::path& file) const {
  if (IMG_SavePNG(surface_, file.c_str()) != 0) {
    engine::Log::Error("render: cannot write the picture " + file.string() + ": " + IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace render
