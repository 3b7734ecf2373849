#pragma once

#include <memory>

#include "sdk/IBridge.h"

namespace sdk::bridge::proxy {

// Stands for the iOS bridge, of which there is none: the manager falls back to EmptyProxy.
class IosClass {
 public:
  static std::unique_ptr<IBridge> Create() { return nullptr; }
};

}  // namespace sdk::bridge::proxy
