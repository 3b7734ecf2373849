/*
 * Looks up proxy methods by name, throwing HostError for one never defined, and holds the
 * installed host in an atomic raw pointer that it does not own.
 */
#include "engine/HostInterop.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<Host*> g_host{nullptr};
}

HostValue HostProxy::Call(std::string_view method, const HostArgs& args) {
  auto it = methods_.find(std::string(method));
  if (it == methods_.end()) {
    throw HostError("HostProxy(" + interfaceName_ + "): no method \"" + std::string(method) + "\"");
  }
  return it->second(args);
}

Host* Host::Current() { return g_host.load(); }
void Host::SetCurrent(Host* host) { g_host.store(host); }

}  // namespace engine
