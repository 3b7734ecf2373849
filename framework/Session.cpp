#include "framework/Session.h"

#include "tween/Manager.h"

namespace Orvane {

namespace {
uint64_t g_lastId = 0;
}  // namespace

Session::Session() : _previous(s_current), _id(++g_lastId) { s_current = this; }

Session::~Session() {
  // The game's tweens live in the engine's default manager, which normally ends with the
  // engine before the session; one still alive (a session ended first) is emptied here,
  // while the registries its kill callbacks update are still there.
  if (tween::Manager* tweens = tween::Manager::DefaultIfMade()) tweens->KillAll();
  // Newest first; an object made while an older one is destroyed is destroyed next.
  while (!_slots.empty()) {
    Slot slot = std::move(_slots.back());
    _slots.pop_back();
    slot.destroy();
    _index.erase(slot.key);
  }
  s_current = _previous;
}

Session& Session::Current() {
  if (s_current == nullptr) {
    throw std::logic_error(
        "Orvane::Session::Current: no session; the app's boot (or the test's fixture) makes an Orvane::Session "
        "before the game runs");
  }
  return *s_current;
}

void Session::Adopt(const void* key, void* object, std::function<void()> destroy) {
  _index.emplace(key, object);
  _slots.push_back({key, std::move(destroy)});
}

}  // namespace Orvane
