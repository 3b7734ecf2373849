/*
 * Maps the engine device's platform id to the framework's own enum and passes on its clock and
 * zone offset, keeping no state.
 */
#include "framework/UtilPlatform.h"

#include "engine/Device.h"
#include "framework/EngineAccess.h"

namespace Orvane {

UtilPlatform::Kind UtilPlatform::Current() {
  switch (EngineAccess::Device().Platform()) {
    case engine::PlatformId::Android: return Kind::Android;
    case engine::PlatformId::IPhone: return Kind::IPhone;
    // Leaving the switch makes Desktop the result for unlisted ids too.
    case engine::PlatformId::Desktop: break;
  }
  return Kind::Desktop;
}

int64_t UtilPlatform::NowMilliseconds() { return EngineAccess::Device().UnixTimeMilliseconds(); }

int64_t UtilPlatform::LocalZoneOffsetSeconds() { return EngineAccess::Device().StandardUtcOffsetSeconds(); }

}  // namespace Orvane
