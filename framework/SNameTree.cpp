/*
 * Resolves UI objects by name one level at a time and keeps each result as a child node, so a
 * repeated lookup skips the search. A chain of lookups ends either in a node holding an object or
 * in one without, and the tween calls then do nothing while Require throws. References handed out
 * by a lookup stay valid until the parent node is destroyed or given another object.
 */
#include "framework/SNameTree.h"

#include <charconv>
#include <stdexcept>

#include "engine/Log.h"

namespace Orvane {

SNameTree& SNameTree::Empty() {
  static SNameTree empty;
  return empty;
}

void SNameTree::SetOwner(ui::Object* owner) {
  if (this == &Empty()) {
    throw std::logic_error("SNameTree::SetOwner on the shared empty node (a lookup that found nothing?)");
  }
  ui::Ref<ui::Object> next(owner);
  if (next == _owner) return;
  _owner = next;
  _children.reset();
}

SNameTree& SNameTree::operator[](std::string_view name) {
  // The cache answers first, misses included: a child added to the component after a failed lookup
  // stays unseen until SetOwner brings a different object.
  if (_children) {
    auto it = _children->find(name);
    if (it != _children->end()) return *it->second;
  }
  ui::Object* self = owner();
  // Below a missing object there is nothing to find; callers chain lookups freely.
  if (self == nullptr) return Empty();
  auto* com = dynamic_cast<ui::Component*>(self);
  if (com == nullptr) {
    engine::Log::Error("SNameTree: '" + self->name() + "' is not a component, cannot look up '" + std::string(name) +
                       "'");
    return Empty();
  }
  ui::Object* child = com->GetChild(name);
  if (child == nullptr) {
    if (auto* list = dynamic_cast<ui::List*>(com)) {
      int index = -1;
      auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), index);
      // The whole name must be digits: "2" gives index 2, while "2a" stops early and "" fails to
      // parse.
      const bool whole = ec == std::errc{} && end == name.data() + name.size();
      // An index past the items finds nothing, as any other missing name.
      if (whole && index >= 0 && index < list->numChildren()) child = list->GetChildAt(index);
    }
  }
  if (!_children) _children = std::make_unique<std::map<std::string, std::unique_ptr<SNameTree>, std::less<>>>();
  auto node = std::make_unique<SNameTree>(child);
  node->_name = std::string(name);
  // Taken before the move empties the pointer; the node itself stays at the same address inside
  // the map.
  SNameTree& ref = *node;
  _children->emplace(std::string(name), std::move(node));
  return ref;
}

tween::Tween SNameTree::RunTween(const tw::Action& action) {
  ui::Object* o = owner();
  return o != nullptr ? tw::RunTween(o, action) : tween::Tween();
}

tween::Tween SNameTree::RunTweenX(const tw::Action& action) {
  ui::Object* o = owner();
  return o != nullptr ? tw::RunTweenX(o, action) : tween::Tween();
}

void SNameTree::StopAllTween() {
  if (ui::Object* o = owner()) tw::StopAllTween(o);
}

ui::Object& SNameTree::Require(const char* what) const {
  ui::Object* o = owner();
  if (o == nullptr) {
    throw std::logic_error(std::string("SNameTree: '") + what + "' of '" + _name +
                           "', which has no object (a child missing from the package?)");
  }
  return *o;
}

}  // namespace Orvane
