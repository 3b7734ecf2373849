#pragma once

// A pool of UI objects keyed by their package address, so that the rows of long redeem lists
// are reused across openings instead of made anew. One pool per session.
//
// Pooled objects are out of the UI tree (the stage keeps them alive) until they are taken
// again or Clear disposes them. An object disposed while pooled is skipped when its turn
// comes. An address that names no loaded item gives nothing: callers check the answer.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ui/Ref.h"

namespace ui {
class Object;
}

class XRedeemUiObjPool {
 public:
  static constexpr const char* kUrlError = "url Error == ";

  // The session's pool.
  static XRedeemUiObjPool& instance();

  XRedeemUiObjPool() = default;
  ~XRedeemUiObjPool();
  XRedeemUiObjPool(const XRedeemUiObjPool&) = delete;
  XRedeemUiObjPool& operator=(const XRedeemUiObjPool&) = delete;

  // The oldest returned object of the address, else a new one; reset to visible, opaque,
  // unrotated, unscaled and touchable (a component with every descendant touchable, visible
  // and not grayed). nullptr for an empty address (logged) or one that names no item.
  ui::Object* GetObject(std::string_view url);
  // Takes the object out of its parent into the queue of its address. A missing or disposed
  // object, or one made in code (no address), is ignored.
  void ReturnObject(ui::Object* obj);
  // Makes `count` objects of the address, one a frame, each returned to the pool at once.
  void PreloadObject(std::string_view url, int count);
  // Disposes every pooled object and forgets every queue (and any preload not yet run).
  void Clear();

  // Live objects waiting in the queue of the address.
  std::size_t PooledCount(std::string_view url) const;
  // Preload creations still to run.
  int pendingPreloads() const;

 private:
  static std::string Normalise(std::string_view url);
  void PreloadStep();

  std::map<std::string, std::deque<ui::Ref<ui::Object>>, std::less<>> _pool;
  std::deque<std::pair<std::string, int>> _preloads;  // address, creations left
  std::shared_ptr<const std::function<void()>> _preloadUpdate;
};
