/*
 * Builds two session-wide layers under the UI root: one that hands out named sub-layers, and a
 * blocker that takes touches until its countdown ends. Each instance() returns the live layer or
 * builds a new one through SetUpLayer. ForbidTouch sets the remaining time, which is shared by the
 * class, OnUpdate counts it down and RemoveSwallow ends the block.
 */
#include "framework/STopUILayer.h"

#include "engine/Engine.h"
#include "framework/CsText.h"
#include "framework/Util.h"
#include "ui/Stage.h"

namespace Orvane {

namespace {

// A layer component of the root's size that follows `sizeOwner`, batching off.
void SetUpLayer(ui::Object* layer, const std::string& name, ui::Object* sizeOwner) {
  ui::Root* root = ui::Root::inst();
  layer->SetSize(root->width(), root->height());
  layer->AddRelation(sizeOwner, ui::RelationType::Size);
  layer->SetName(name);
  layer->SetDisplayName(name);
  layer->SetBatchChildren(false);
}

}  // namespace

// [SECTION] Top layer

STopUILayer* STopUILayer::instance() {
  if (STopUILayer* layer = s_instance->get()) return layer;
  ui::Root* root = ui::Root::inst();
  auto* layer = ui::Create<STopUILayer>();
  SetUpLayer(layer, "UITopLayer", root);
  layer->SetSortingOrder(kSortingOrder);
  layer->SetOpaque(false);
  root->AddChild(layer);
  s_instance = layer;
  return layer;
}

ui::Component* STopUILayer::GetLayer(const std::string& layerName) {
  auto it = _layers.find(layerName);
  // An entry can outlive its layer; a dead reference falls through to a new layer that overwrites
  // it.
  if (it != _layers.end()) {
    if (ui::Component* layer = it->second.get()) return layer;
  }
  auto* layer = ui::Create<ui::Component>();
  SetUpLayer(layer, layerName, this);
  layer->SetOpaque(false);
  AddChild(layer);
  _layers[layerName] = layer;
  return layer;
}

// Creates the layer too when the name is new.
ui::Component* STopUILayer::SetLayerOrder(const std::string& layerName, int order) {
  ui::Component* layer = GetLayer(layerName);
  layer->SetSortingOrder(order);
  return layer;
}

// [SECTION] Touch blocker

SwallowTouchLayer* SwallowTouchLayer::instance() {
  if (SwallowTouchLayer* layer = s_instance->get()) return layer;
  ui::Root* root = ui::Root::inst();
  auto* layer = ui::Create<SwallowTouchLayer>();
  SetUpLayer(layer, "SwallowTouchLayer", root);
  layer->SetSortingOrder(kSortingOrder);
  layer->SetOpaque(true);
  layer->SetTouchable(true);
  layer->SetFrameUpdate(true);
  layer->onTouchBegin().Add(ui::EventListener::Callback(
      [] { Util::LogDebug("SwallowTouchLayer", Args{std::string("屏蔽点击 剩余时间=") + CsText(*_duration)}); }));
  root->AddChild(layer);
  s_instance = layer;
  return layer;
}

void SwallowTouchLayer::ForbidTouch(float time) {
  // With 3 seconds left, a call for 2 changes nothing and a call for 5 makes it 5, not 8.
  if (time <= 0.f || time < (*_duration)) return;
  _duration = time;
  SetVisible(true);
  SetTouchable(true);
  // Adding the layer again puts it after its siblings; the parent is read first because it is lost
  // on removal.
  if (ui::Component* p = parent()) {
    RemoveFromParent();
    p->AddChild(this);
  } else {
    ui::Root::inst()->AddChild(this);
  }
}

void SwallowTouchLayer::RemoveSwallow() {
  _duration = 0.f;
  SetVisible(false);
  SetTouchable(false);
}

void SwallowTouchLayer::OnUpdate(float dt) {
  if (!visible() || (*_duration) <= 0.f) return;
  // The countdown runs in the game's scaled time whatever time the stage is fed.
  const float step = engine::Engine::HasCurrent() ? engine::Engine::Current().GetTime().deltaTime() : dt;
  (*_duration) -= step;
  // RemoveSwallow also puts an overshoot such as -0.01 back to 0, so duration() does not stay
  // negative.
  if ((*_duration) <= 0.f) RemoveSwallow();
}

}  // namespace Orvane
