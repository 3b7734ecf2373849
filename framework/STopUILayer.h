#pragma once

#include <map>
#include <string>
#include <string_view>

#include "framework/Session.h"
#include "ui/Component.h"
#include "ui/Ref.h"
#include "ui/Widgets.h"

namespace Orvane {

// The layer above every dialog (sorting order 1000) for flying icons, toasts and overlays.
// It lets touches through where it has no children.
class STopUILayer : public ui::Component {
 public:
  static constexpr int kSortingOrder = 1000;
  // Made on first use on the live stage's root (again if the old one was disposed).
  static STopUILayer* instance();

  // A named full-size sub-layer, made on first request.
  ui::Component* GetLayer(const std::string& layerName);
  ui::Component* operator[](const std::string& layerName) { return GetLayer(layerName); }
  ui::Component* SetLayerOrder(const std::string& layerName, int order);

 private:
  static inline SessionValue<ui::Ref<STopUILayer>> s_instance;
  std::map<std::string, ui::Ref<ui::Component>> _layers;
};

// A full-screen blocker above everything (sorting order 10000) that swallows touches for a
// while. It blocks from its first use until ForbidTouch runs out or RemoveSwallow.
class SwallowTouchLayer : public ui::Button {
 public:
  static constexpr int kSortingOrder = 10000;
  static SwallowTouchLayer* instance();

  // Blocks for `time` seconds of scaled time; a shorter block than the one running is
  // ignored, a longer one replaces it and raises the layer to the top of the root.
  void ForbidTouch(float time);
  void RemoveSwallow();
  static float duration() { return _duration; }

  void OnUpdate(float dt) override;

 private:
  static inline SessionValue<ui::Ref<SwallowTouchLayer>> s_instance;
  static inline SessionValue<float> _duration{0.f};
};

}  // namespace Orvane
