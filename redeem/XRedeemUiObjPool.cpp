#include "redeem/XRedeemUiObjPool.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/SPlayer.h"
#include "framework/Session.h"
#include "ui/Component.h"
#include "ui/Object.h"
#include "ui/Package.h"
#include "ui/Stage.h"

XRedeemUiObjPool& XRedeemUiObjPool::instance() { return Orvane::Session::Current().Get<XRedeemUiObjPool>(); }

XRedeemUiObjPool::~XRedeemUiObjPool() {
  if (_preloadUpdate) Orvane::SPlayer::RemoveUpdate(_preloadUpdate);
}

// The address as the package's item reports it, so an address given by a caller and the
// resource address of an object it made meet in one queue. Empty when no loaded package
// holds an item of that address that can be shown.
std::string XRedeemUiObjPool::Normalise(std::string_view url) {
  if (!ui::Stage::HasCurrent()) return {};
  const ui::PackageItem* item = ui::Package::GetItemByURL(url);
  if (item == nullptr || item->type == ui::PackageItemType::Sound) return {};  // a sound makes no object
  return item->url;
}

namespace {

void ResetTree(ui::Component* comp) {
  for (ui::Object* child : comp->children()) {
    child->SetTouchable(true);
    child->SetVisible(true);
    child->SetGrayed(false);
    if (auto* c = child->As<ui::Component>()) ResetTree(c);
  }
}

}  // namespace

ui::Object* XRedeemUiObjPool::GetObject(std::string_view url) {
  if (url.empty()) {
    engine::Log::Error(std::string(kUrlError) + std::string(url));
    return nullptr;
  }
  const std::string key = Normalise(url);
  if (key.empty()) return nullptr;
  ui::Object* obj = nullptr;
  if (auto found = _pool.find(key); found != _pool.end()) {
    std::deque<ui::Ref<ui::Object>>& queue = found->second;
    while (obj == nullptr && !queue.empty()) {
      obj = queue.front().get();  // nullptr when it was disposed while pooled
      queue.pop_front();
    }
  }
  if (obj == nullptr) obj = ui::Package::CreateObjectFromURL(key);
  if (obj == nullptr) return nullptr;
  obj->SetVisible(true);
  obj->SetAlpha(1.f);
  obj->SetRotation(0.f);
  obj->SetScale(1.f, 1.f);
  obj->SetTouchable(true);
  if (auto* comp = obj->As<ui::Component>()) {
    comp->SetGrayed(false);
    ResetTree(comp);
  }
  return obj;
}

void XRedeemUiObjPool::ReturnObject(ui::Object* obj) {
  if (obj == nullptr || obj->isDisposed() || obj->resourceURL().empty()) return;
  obj->RemoveFromParent();
  _pool[obj->resourceURL()].push_back(obj->ref());
}

void XRedeemUiObjPool::PreloadObject(std::string_view url, int count) {
  if (count <= 0 || url.empty()) return;
  _preloads.emplace_back(std::string(url), count);
  if (!_preloadUpdate) _preloadUpdate = Orvane::SPlayer::MakeUpdateCallback([this] { PreloadStep(); });
  Orvane::SPlayer::AddUpdate(_preloadUpdate);
}

void XRedeemUiObjPool::PreloadStep() {
  if (_preloads.empty()) {
    Orvane::SPlayer::RemoveUpdate(_preloadUpdate);
    return;
  }
  auto& [url, left] = _preloads.front();
  const std::string key = Normalise(url);
  if (key.empty()) {
    _preloads.pop_front();  // nothing to make of it
  } else {
    if (ui::Object* made = ui::Package::CreateObjectFromURL(key)) ReturnObject(made);
    if (--left <= 0) _preloads.pop_front();
  }
  if (_preloads.empty()) Orvane::SPlayer::RemoveUpdate(_preloadUpdate);
}

void XRedeemUiObjPool::Clear() {
  auto pool = std::move(_pool);
  _pool.clear();
  _preloads.clear();
  if (_preloadUpdate) Orvane::SPlayer::RemoveUpdate(_preloadUpdate);
  for (auto& [url, queue] : pool) {
    for (ui::Ref<ui::Object>& ref : queue) {
      if (ui::Object* obj = ref.get()) obj->Dispose();
    }
  }
}

std::size_t XRedeemUiObjPool::PooledCount(std::string_view url) const {
  const std::string key = Normalise(url);
  auto found = _pool.find(key);
  if (found == _pool.end()) return 0;
  return static_cast<std::size_t>(std::count_if(found->second.begin(), found->second.end(),
                                                [](const ui::Ref<ui::Object>& r) { return r.alive(); }));
}

int XRedeemUiObjPool::pendingPreloads() const {
  int n = 0;
  for (const auto& entry : _preloads) n += entry.second;
  return n;
}
